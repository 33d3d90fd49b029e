// The view shown and the drawing of each step. The regions each change redraws, in order, are
// written here once: after an item is picked the menu and the plot (and on the Balances page
// the month axis, whose year may have another length; on the Analysis page the money scale,
// whose labels follow the item); after the view options are clicked the options and the plot.
#include "app/shell.h"

#include "access/access.h"
#include "app/tab_strip.h"
#include "balances/frame.h"
#include "balances/plot.h"
#include "data/catalogue.h"
#include "draw/draw.h"
#include "draw/palette.h"
#include "series/frame.h"
#include "series/plot.h"
#include "view/link.h"
#include "view/pickers.h"

namespace hl {
namespace {

// The Balances page, its first item, as recorded: the view mode is 0 only until the first
// page is drawn, and the first exposure draws it on its defaults, inflation-corrected.
View shown{.mode = 0, .optionsLit = 1u << 0};

void drawWhole(const View& v)
{
    draw::colour(palette::black);
    draw::fill(0, 0, draw::pictureWidth, draw::pictureHeight);
    drawTabStrip(v.tab);
    if (v.tab == 0)
        drawBalancesPage(v);
    else
        drawSeriesPage(v);
}

void drawPlot(const View& v)
{
    if (v.tab == 0)
        drawBalancePlot(v);
    else
        drawSeriesPlot(v);
}

void drawAfterItem(const View& v)
{
    drawItemMenu(v);
    drawPlot(v);
    if (v.tab == 0) drawMonthAxis(v);
    if (v.tab == analysisTab) drawMoneyScale(v);
}

} // namespace

const View& viewShown() { return shown; }

void take(const Step& step)
{
    shown = step.view;
    access::show(shown, step.change == Change::window);
    switch (step.change) {
    case Change::none:
    case Change::close:
    case Change::copy:
        return;
    case Change::window:
        drawWhole(shown);
        return;
    case Change::item:
        drawAfterItem(shown);
        return;
    case Change::options:
        drawViewOptions(shown);
        drawPlot(shown);
        return;
    case Change::plot:
        drawPlot(shown);
        return;
    case Change::chapter:
        openChapter(shown.tab);
        return;
    }
}

void drawWindow() { take(exposed(shown)); }

void refreshWindow() { take(refreshed(shown)); }

} // namespace hl
