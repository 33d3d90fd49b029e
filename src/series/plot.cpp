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

#include <algorithm>
#include <array>
#include <string_view>

namespace hl {
namespace {

constexpr int top = plotTop, bottom = plotBottom;

constexpr std::array<std::array<std::string_view, 6>, 2> energyLabels{
    {{"5Mwh ", "4Mwh ", "3Mwh ", "2Mwh ", "1Mwh ", "0Mwh "},
     {"50Mwh", "40Mwh", "30Mwh", "20Mwh", "10Mwh", "00Mwh"}}};

int rawLevel(const View& v, Trace t, int i)
{
    switch (t) {
    case Trace::consumption:
        return seriesValues[i] / divisor[v.item];
    case Trace::corrected:
        return toInt(static_cast<double>(seriesValues[i]) * inflationFactors[i] /
                     divisor[scaleSelector(v) + 2]);
    case Trace::recorded:
        break;
    }
    return seriesValues[i] / divisor[scaleSelector(v) + 2];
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

int seriesLevel(const View& v, Trace t, int i)
{
    // Limited to the plot area that drawSeriesGrid clears, whatever the baseline.
    const int base = seriesBaselines[scaleSelector(v)];
    return std::clamp(rawLevel(v, t, i), base - bottom, base - top);
}

void drawSeriesGrid()
{
    draw::colour(palette::black);
    draw::fill(79, top, 200, 200);
    draw::colour(palette::grid);
    for (int y = top; y <= bottom; y += 40) draw::line(79, y, 279, y);
    for (int x = 79; x <= 279; x += 50) draw::line(x, bottom, x, top);
}

void drawSeriesTrace(const View& v, Trace t)
{
    draw::colour(colourOf(t));
    const int base = seriesBaselines[scaleSelector(v)];
    const bool skipZero = t == Trace::consumption;
    int prev = seriesLevel(v, t, 0);
    // Only the years the file held: nothing of an earlier series is drawn.
    const int last = std::min(lastDrawn, seriesCount - 1);
    for (int i = 1; i <= last; ++i) {
        const int x = 114 + 5 * (i - 1);
        const int cur = seriesLevel(v, t, i);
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
    getSeries(seriesFile(v.tab, v.item));
    drawSeriesGrid();
    if (v.mode == 0 || v.mode == 2) drawSeriesTrace(v, Trace::recorded);
    if (v.mode == 1 || v.mode == 2) drawSeriesTrace(v, Trace::corrected);
    if (v.tab != utilitiesTab) return;
    if (v.item <= 1) {
        getSeries(consumptionFile(v.item));
        drawSeriesTrace(v, Trace::consumption);
    }
    drawEnergyScale(v);
}

} // namespace hl
