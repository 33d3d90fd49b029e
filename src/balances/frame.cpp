// The Balances page drawn from scratch; the plot area itself is drawn by plot.cpp.
#include "balances/frame.h"

#include "balances/plot.h"
#include "balances/year.h"
#include "draw/draw.h"
#include "draw/palette.h"
#include "view/currency.h"
#include "view/link.h"
#include "view/pickers.h"

#include <array>
#include <string_view>

namespace hl {
namespace {

// Paints the fixed parts of the Balances page around the plot: money scale, month axis, statistic
// names, trace key and the red note. drawBalancesPage calls the helpers in order. They share one
// current drawing colour, so a helper that sets none, such as scale, takes what the step before it
// left. The figures beside the statistic names are drawn by the plot code on the same rows.
constexpr std::array balanceScale{priced("$5k"), priced("$4k"), priced("$3k"),
                                  priced("$2k"), priced("$1k"), priced("$0k")};
constexpr std::array statisticLabels{priced("Maximum $"), priced("Minimum $"), priced("Average $"),
                                     priced("Swing   $")};

constexpr std::array<std::string_view, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr std::array<std::string_view, 4> traceKey{
    "TRACE KEY", "BLUE = Husband's account", "PINK = Wife's account", "GREEN = Sum of the two"};

constexpr std::array<std::string_view, 7> explanation{
    "The horizontal red line in the graph", "shows the level of the Savings Limit",
    "Penalty Threshold. If the balance in", "your combined current accounts veers",
    "above this threshold, the amount of",  "Welfare Benefit you receive is prop-",
    "ortionally reduced below the norm."};

void scale()
{
    // One step is 40 rows, 40 levels of 2500 cents, so 1000 in the page's money; the last tick, k
    // = 5, is at y 266, the plot's zero line.
    for (int k = 0; k < 6; ++k) {
        draw::text(34, 71 + 40 * k, balanceScale[k].text());
        draw::line(53, 66 + 40 * k, 59, 66 + 40 * k);
    }
}

void labels()
{
    draw::colour(palette::textGrey);
    for (int k = 0; k < 4; ++k) {
        draw::text(34, 321 + 18 * k, statisticLabels[k].text());
        draw::text(184, 321 + 18 * k, traceKey[k]);
    }
}

void explain()
{
    draw::colour(palette::red);
    for (int k = 0; k < 7; ++k) draw::text(389, 318 + 17 * k, explanation[k]);
}

} // namespace

std::string_view statisticLabel(int k) { return statisticLabels[k].text(); }

void drawMonthAxis(const View& v)
{
    const int leapDay = leapDayOf(v);
    // Below the plot area, from the axis line to the bottom of the month labels.
    draw::colour(palette::black);
    // The band starts at y 272, where the plot's cleared area ends, and its fixed width also
    // covers a leap year's last tick, so a change of year leaves none behind.
    draw::fill(67, 272, 368, 25);
    draw::colour(palette::textGrey);
    draw::line(67, 273, 431 + leapDay, 273);
    int x = 67;
    for (int m = 0; m < 12; ++m) {
        draw::text(x + 7, 293, months[m]);
        draw::line(x, 273, x, 278);
        x += monthWidth(m, leapDay);
    }
    // The twelve widths add up to 365 plus leapDay, so this closing tick is at x 432, or 433 in a
    // leap year.
    draw::line(x, 273, x, 278);
}

void drawBalancesPage(const View& v)
{
    draw::colour(palette::textGrey);
    scale();
    drawMonthAxis(v);
    draw::line(60, 266, 60, 66);
    drawBalanceGrid(v);
    // drawBalanceGrid leaves the grid colour set, in which YEAR would otherwise be drawn.
    draw::colour(palette::textGrey);
    draw::text(465, 71, "YEAR");
    drawViewOptions(v);
    drawItemMenu(v);
    drawBalancePlot(v);
    labels();
    drawLinkLine(v.tab);
    explain();
}

} // namespace hl
