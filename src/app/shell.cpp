// The tab strip and the currency pass. Every label table that holds the "$" placeholder
// is listed here once, so writeCurrencySigns sees them all.
#include "app/shell.h"

#include "balances/frame.h"
#include "draw/draw.h"
#include "draw/palette.h"
#include "series/frame.h"
#include "view/pickers.h"
#include "view/state.h"

#include <array>
#include <span>
#include <string_view>

namespace hl {
namespace {

struct TabButton {
    std::string_view label;
    int offset; // from the button's left edge to the label's start
};

constexpr std::array<TabButton, 8> strip{{{"Balances", 6},
                                          {"Income", 12},
                                          {"Taxation", 6},
                                          {"House", 15},
                                          {"Utilities", 4},
                                          {"Car", 22},
                                          {"Summary", 9},
                                          {"Analysis", 7}}};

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
    draw::fill(0, 0, 640, 480);
    draw::colour(palette::grid);
    for (int i = 0; i < 8; ++i) draw::fill(34 + 73 * i, 17, 61, 21);
    for (int i = 0; i < 8; ++i) {
        draw::colour(i == currentTab ? palette::white : palette::textGrey);
        draw::text(34 + 73 * i + strip[i].offset, 32, strip[i].label);
    }
    if (currentTab == 0)
        drawBalancesPage();
    else
        drawSeriesPage();
}

} // namespace hl
