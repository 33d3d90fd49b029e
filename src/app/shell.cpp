// The whole-window redraw and the currency pass. Every label table that holds the "$"
// placeholder is listed here once, so writeCurrencySigns sees them all.
#include "app/shell.h"

#include "app/tab_strip.h"
#include "balances/frame.h"
#include "draw/draw.h"
#include "draw/palette.h"
#include "series/frame.h"
#include "view/pickers.h"
#include "view/state.h"

#include <span>

namespace hl {
namespace {

constexpr char currencySign = '\xA3'; // the pound sign of ISO 8859-1

void toCurrency(std::span<char> table)
{
    for (char& c : table)
        if (c == '$') c = currencySign;
}

} // namespace

void writeCurrencySigns()
{
    toCurrency({&balanceScaleLabels[0][0], sizeof balanceScaleLabels});
    for (auto* set :
         {&incomeScaleLabels, &taxationScaleLabels, &houseScaleLabels, &utilitiesScaleLabels,
          &carScaleLabels, &perDayScaleLabels, &analysisScaleLabels})
        toCurrency({&(*set)[0][0], sizeof *set});
    toCurrency({&viewOptionTexts[0][0], sizeof viewOptionTexts});
    toCurrency({statisticLabels, sizeof statisticLabels});
}

void drawWindow()
{
    draw::colour(palette::black);
    draw::fill(0, 0, draw::pictureWidth, draw::pictureHeight);
    drawTabStrip();
    if (currentTab == 0)
        drawBalancesPage();
    else
        drawSeriesPage();
}

void refreshWindow()
{
    keepingChoices = true;
    drawWindow();
    keepingChoices = false;
}

} // namespace hl
