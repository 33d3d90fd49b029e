// The series plot: the chosen annual series as step traces on a 200 by 200 grid.
#pragma once

#include "data/page_figures.h"
#include "view/state.h"

#include <cstdint>

namespace hl {

// What a trace shows; its kind decides its arithmetic, and its colour follows from it.
enum class Trace {
    recorded,    // the money as recorded, green
    corrected,   // the money in year-2000 money, yellow
    consumption, // the energy used (Utilities items 0 and 1), red; its zero years are left out
};
[[nodiscard]] std::uint32_t colourOf(Trace t);

void drawSeriesPlot(const View& v); // reads the figures of the tab and item, draws the mode's
void drawSeriesGrid();              // clears the plot area first
// The trace of the page's figures, over the leading years that hold its figure.
void drawSeriesTrace(const View& v, Trace t, const SeriesFigures& figures);
void drawEnergyScale(const View& v); // the strip right of the Utilities page's plot

// Height above the baseline at which the page draws the year on the trace.
[[nodiscard]] int seriesLevel(const View& v, Trace t, const SeriesYear& year);

} // namespace hl
