// Click routing by position. Zones are tested in order and the first that holds the click
// takes it; rows 17 to 37 belong to the tab strip as a whole.
#include "app/click.h"

#include "app/shell.h"
#include "app/tab_strip.h"
#include "balances/frame.h"
#include "balances/plot.h"
#include "data/catalogue.h"
#include "series/frame.h"
#include "series/plot.h"
#include "view/link.h"
#include "view/pickers.h"
#include "view/state.h"

#include <array>

namespace hl {
namespace {

constexpr int menuLeft = 335, menuRight = 499, menuTop = 75;
// Rows of the menu zone below 70, per tab.
constexpr std::array<int, 8> menuDepth{198, 112, 112, 112, 112, 130, 98, 148};
int menuBottom() { return 70 + menuDepth[currentTab]; }

constexpr int columnLeft = 34, columnRight = 290; // the page column

struct Rows {
    int top, bottom;
};
Rows optionsBand() { return currentTab == 0 ? Rows{392, 420} : Rows{310, 355}; }

bool inside(int v, int lo, int hi) { return lo <= v && v <= hi; }

} // namespace

void routeClick()
{
    if (inside(pressY, tabStrip::top, tabStrip::bottom)) {
        for (int i = 0; i < tabCount; ++i)
            if (inside(pressX, tabStrip::clickLeft(i), tabStrip::buttonRight(i))) {
                currentTab = i;
                drawWindow();
                return;
            }
        return;
    }
    if (inside(pressX, 35, 449) && inside(pressY, 438, 447)) {
        openChapter();
        return;
    }
    routePageClick();
}

void routePageClick()
{
    if (inside(pressY, menuTop, menuBottom()) && inside(pressX, menuLeft, menuRight)) {
        drawItemMenu();
        if (currentTab == 0) {
            drawBalancePlot();
            drawMonthAxis(); // the year picked may have another length
        } else {
            drawSeriesPlot();
            if (currentTab == analysisTab) drawMoneyScale();
        }
        return;
    }
    if (!inside(pressX, columnLeft, columnRight)) return;
    const Rows band = optionsBand();
    if (inside(pressY, band.top, band.bottom)) drawViewOptions();
    if (currentTab == 0)
        drawBalancePlot();
    else
        drawSeriesPlot();
}

Point tabPoint(int tab)
{
    return {(tabStrip::clickLeft(tab) + tabStrip::buttonRight(tab)) / 2,
            (tabStrip::top + tabStrip::bottom) / 2};
}

Point itemPoint(int item) { return {menuLeft, itemRow(item)}; }

Point optionPoint(int option) { return {columnLeft, optionRow(option)}; }

} // namespace hl
