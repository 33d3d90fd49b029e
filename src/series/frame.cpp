// A series page drawn from scratch, with its money scale and decade axis.
#include "series/frame.h"

#include "draw/draw.h"
#include "draw/palette.h"
#include "series/plot.h"
#include "series/scale.h"
#include "view/link.h"
#include "view/pickers.h"
#include "view/state.h"

#include <array>
#include <string_view>

namespace hl {

// Draws a whole series page in a fixed order: heading, money scale, decade axis and grid, then the
// item menu and view options, then the plot and link line. The parts work together through shared
// state: currentTab and menuItem select the scale labels, and the menus set the item and view that
// the plot reads.
char incomeScaleLabels[6][6] = {"+$40k", "+$30k", "+$20k", "+$10k", " $00k", "-$10k"};
char taxationScaleLabels[6][6] = {" $10k", " $ 8k", " $ 6k", " $ 4k", " $ 2k", " $ 0k"};
char houseScaleLabels[6][6] = {" $ 5k", " $ 4k", " $ 3k", " $ 2k", " $ 1k", " $ 0k"};
char utilitiesScaleLabels[6][6] = {"$2.5k", "$2.0k", "$1.5k", "$1.0k", "$0.5k", "$0.0k"};
char carScaleLabels[6][6] = {" $25k", " $20k", " $15k", " $10k", " $ 5k", " $ 0k"};
char perDayScaleLabels[6][6] = {" +$40", " +$30", " +$20", " +$10", "  $ 0", " -$10"};
char analysisScaleLabels[6][6] = {"+$20k", "+$10k", " $00k", "-$10k", "-$20k", "-$30k"};

namespace {

// The label set of each scale selector; Income and Summary share one.
constexpr std::array<char (*)[6][6], 8> scaleLabelSets{
    &incomeScaleLabels, &taxationScaleLabels, &houseScaleLabels,    &utilitiesScaleLabels,
    &carScaleLabels,    &incomeScaleLabels,   &analysisScaleLabels, &perDayScaleLabels};

constexpr std::array<std::string_view, 8> heading{
    "",          "INCOME SOURCES", "TAXATION",         "HOUSE COSTS",
    "UTILITIES", "CAR COSTS",      "SPENDABLE INCOME", "THE BOTTOM LINE"};

constexpr std::array<std::string_view, 4> decades{"1960s", "1970s", "1980s", "1990s"};

} // namespace

void drawMoneyScale()
{
    draw::colour(palette::black);
    draw::fill(34, 61, 42, 210);
    // The selector, not the tab, is the index: the Analysis page, tab 7, uses set 6, or set 7
    // while item 7 is chosen.
    const auto& labels = *scaleLabelSets[scaleSelector()];
    draw::colour(palette::textGrey);
    for (int i = 0; i < 6; ++i) {
        const int y = 66 + 40 * i;
        draw::line(66, y, 72, y);
        draw::text(34, y + 5, {labels[i], 5});
    }
    draw::line(72, 66, 72, 266);
}

void drawDecadeAxis()
{
    // Ticks fall at x = 79, 129, 179 and 229, each label 12 to the right of its tick; the closing
    // tick at 279 has no label.
    for (int i = 0; i < 4; ++i) {
        const int x = 79 + 50 * i;
        draw::text(x + 12, 290, decades[i]);
        draw::line(x, 273, x, 279);
    }
    draw::line(279, 273, 279, 279);
    draw::line(79, 273, 279, 273);
}

void drawSeriesPage()
{
    if (!keepingChoices) menuItem = 0; // the money scale of the Analysis page follows the item
    draw::colour(palette::textGrey);
    draw::text(335, 71, heading[currentTab]);
    drawMoneyScale();
    drawDecadeAxis();
    drawSeriesGrid();
    // Without this flag or keepingChoices the two menus would choose by the last press. They come
    // before drawSeriesPlot because they set menuItem and viewMode.
    drawingDefaults = true;
    drawItemMenu();
    drawViewOptions();
    drawSeriesPlot();
    drawingDefaults = false;
    drawLinkLine();
}

} // namespace hl
