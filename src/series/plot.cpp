// The series plot: grid, traces and energy scale. Each plot reads its file again and clears
// before drawing.
#include "series/plot.h"

#include "data/catalogue.h"
#include "data/convert.h"
#include "data/factors.h"
#include "data/reader.h"
#include "data/scales.h"
#include "draw/draw.h"
#include "draw/palette.h"
#include "series/scale.h"
#include "view/state.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace hl {
namespace {

// Draws an annual series as steps over a grid. drawSeriesPlot loads a file into the shared
// seriesValues, and drawSeriesTrace turns each entry into a height through seriesLevel. The trace
// colour also selects the conversion: yellow applies the inflation factors, and red on the
// Utilities page means consumption.
constexpr int top = plotTop, bottom = plotBottom;

constexpr std::array<std::array<std::string_view, 6>, 2> energyLabels{
    {{"5Mwh ", "4Mwh ", "3Mwh ", "2Mwh ", "1Mwh ", "0Mwh "},
     {"50Mwh", "40Mwh", "30Mwh", "20Mwh", "10Mwh", "00Mwh"}}};

bool isConsumption(std::uint32_t colour)
{
    return colour == palette::red && currentTab == utilitiesTab;
}

// divisor holds the consumption divisors first, indexed by menuItem, and the money divisors from
// index 2, so scale selector 0 reads divisor[2].
int rawLevel(std::uint32_t colour, int i)
{
    if (isConsumption(colour)) return seriesValues[i] / divisor[menuItem];
    const std::int32_t money = divisor[scaleSelector() + 2];
    if (colour == palette::yellow)
        return toInt(static_cast<double>(seriesValues[i]) * inflationFactors[i] / money);
    return seriesValues[i] / money;
}

} // namespace

int seriesLevel(std::uint32_t colour, int i)
{
    // Limited to the plot area that drawSeriesGrid clears, whatever the baseline.
    const int base = seriesBaselines[scaleSelector()];
    // Heights are measured up from the baseline, so these limits keep y = base - level between top
    // and bottom; a negative level lies below the baseline.
    return std::clamp(rawLevel(colour, i), base - bottom, base - top);
}

void drawSeriesGrid()
{
    draw::colour(palette::black);
    draw::fill(79, top, 200, 200);
    draw::colour(palette::grid);
    for (int y = top; y <= bottom; y += 40) draw::line(79, y, 279, y);
    for (int x = 79; x <= 279; x += 50) draw::line(x, bottom, x, top);
}

void drawSeriesTrace(std::uint32_t colour)
{
    draw::colour(colour);
    const int base = seriesBaselines[scaleSelector()];
    const bool skipZero = colour == palette::red;
    // Entry 0 gets no step of its own; it only sets where the first riser, at x = 114, begins.
    int prev = seriesLevel(colour, 0);
    // Only the years the file held: nothing of an earlier series is drawn.
    const int last = std::min(lastDrawn, seriesCount - 1);
    for (int i = 1; i <= last; ++i) {
        const int x = 114 + 5 * (i - 1);
        const int cur = seriesLevel(colour, i);
        const int y = base - cur;
        // For red levels 0, 30, 0 this draws the step at 30 and its fall to the baseline, but
        // neither the rise nor the flat lines at zero.
        if (!(skipZero && prev == 0)) draw::line(x, base - prev, x, y);
        if (!(skipZero && cur == 0)) draw::line(x, y, x + 5, y);
        prev = cur;
    }
}

void drawEnergyScale()
{
    draw::colour(palette::black);
    draw::fill(285, 61, 40, 210);
    // Returning after the fill clears the scale left by an earlier item; energyLabels has rows for
    // items 0 and 1 only.
    if (menuItem > 1) return;
    draw::colour(palette::red);
    for (int k = 0; k < 6; ++k) {
        const int y = top + 40 * k;
        draw::line(285, y, 290, y);
        draw::text(292, y + 5, energyLabels[menuItem][k]);
    }
    draw::line(285, top, 285, bottom);
}

void drawSeriesPlot()
{
    getSeries(seriesFile(currentTab, menuItem));
    drawSeriesGrid();
    if (viewMode == 0 || viewMode == 2) drawSeriesTrace(palette::green);
    if (viewMode == 1 || viewMode == 2) drawSeriesTrace(palette::yellow);
    if (currentTab != utilitiesTab) return;
    if (menuItem <= 1) {
        // This replaces the money series in seriesValues, so the green and yellow traces must
        // already be drawn.
        getSeries(consumptionFile(menuItem));
        drawSeriesTrace(palette::red);
    }
    drawEnergyScale();
}

} // namespace hl
