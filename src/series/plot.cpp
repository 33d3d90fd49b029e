// The series plot: grid, traces and energy scale. Each plot reads the page's figures again and
// clears before drawing; a level is the figure's hundredths divided by the trace's divisor.
#include "series/plot.h"

#include "data/catalogue.h"
#include "data/scales.h"
#include "draw/draw.h"
#include "draw/palette.h"
#include "series/scale.h"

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

std::int64_t hundredthsOf(Trace t, const SeriesYear& y)
{
    switch (t) {
    case Trace::corrected:
        return y.corrected;
    case Trace::consumption:
        return y.consumption;
    case Trace::recorded:
        break;
    }
    return y.recorded;
}

bool holds(Trace t, const SeriesYear& y)
{
    return t == Trace::consumption ? y.hasConsumption : y.hasMoney;
}

// Hundredths per pixel: the money scale of the page, or the energy scale of the item.
std::int32_t perLevel(const View& v, Trace t)
{
    return t == Trace::consumption ? divisor[v.item] : divisor[scaleSelector(v) + 2];
}

} // namespace

std::uint32_t colourOf(Trace t)
{
    switch (t) {
    case Trace::corrected:
        return palette::yellow;
    case Trace::consumption:
        return palette::red;
    case Trace::recorded:
        break;
    }
    return palette::green;
}

int seriesLevel(const View& v, Trace t, const SeriesYear& year)
{
    // Limited to the plot area that drawSeriesGrid clears, whatever the baseline.
    const int base = seriesBaselines[scaleSelector(v)];
    const std::int64_t level = hundredthsOf(t, year) / perLevel(v, t);
    return static_cast<int>(std::clamp<std::int64_t>(level, base - bottom, base - top));
}

void drawSeriesGrid()
{
    draw::colour(palette::black);
    draw::fill(79, top, 200, 200);
    draw::colour(palette::grid);
    for (int y = top; y <= bottom; y += 40) draw::line(79, y, 279, y);
    for (int x = 79; x <= 279; x += 50) draw::line(x, bottom, x, top);
}

void drawSeriesTrace(const View& v, Trace t, const SeriesFigures& figures)
{
    draw::colour(colourOf(t));
    const int base = seriesBaselines[scaleSelector(v)];
    const bool skipZero = t == Trace::consumption;
    int prev = seriesLevel(v, t, figures.start);
    // Only the years the file held: nothing of an earlier series is drawn.
    for (int k = 0; k < figures.years && holds(t, figures.rows[k]); ++k) {
        const int x = 114 + 5 * k;
        const int cur = seriesLevel(v, t, figures.rows[k]);
        const int y = base - cur;
        if (!(skipZero && prev == 0)) draw::line(x, base - prev, x, y);
        if (!(skipZero && cur == 0)) draw::line(x, y, x + 5, y);
        prev = cur;
    }
}

void drawEnergyScale(const View& v)
{
    draw::colour(palette::black);
    draw::fill(285, 61, 40, 210);
    if (v.item > 1) return;
    draw::colour(palette::red);
    for (int k = 0; k < 6; ++k) {
        const int y = top + 40 * k;
        draw::line(285, y, 290, y);
        draw::text(292, y + 5, energyLabels[v.item][k]);
    }
    draw::line(285, top, 285, bottom);
}

void drawSeriesPlot(const View& v)
{
    static SeriesFigures figures; // the last draw's, kept off the stack
    readSeriesFigures(v.tab, v.item, v.mode, figures);
    drawSeriesGrid();
    if (figures.showsRecorded) drawSeriesTrace(v, Trace::recorded, figures);
    if (figures.showsCorrected) drawSeriesTrace(v, Trace::corrected, figures);
    if (v.tab != utilitiesTab) return;
    if (figures.showsConsumption) drawSeriesTrace(v, Trace::consumption, figures);
    drawEnergyScale(v);
}

} // namespace hl
