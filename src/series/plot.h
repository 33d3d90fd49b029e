// The series plot: the chosen annual series as step traces on a 200 by 200 grid.
#pragma once

#include <cstdint>

namespace hl {

void drawSeriesPlot(); // reads the series of the current tab and item, draws it in the view mode
void drawSeriesGrid(); // clears the plot area first
// The series now in seriesValues; yellow is corrected, red is consumption.
void drawSeriesTrace(std::uint32_t colour);
void drawEnergyScale(); // the strip right of the Utilities page's plot

// Height above the baseline of entry i of seriesValues on a trace of the given colour, as drawn.
[[nodiscard]] int seriesLevel(std::uint32_t colour, int i);

} // namespace hl
