// The series plot: the chosen annual series as step traces on a 200 by 200 grid.
#pragma once

#include <cstdint>

namespace hl {

void Plot();                      // reads the series of TB and MI and draws it in view TF
void Grat();                      // clears the plot area and draws its grid
void Trace(std::uint32_t colour); // the series now in Q; yellow corrected, red consumption
void MwhScales();                 // the energy scale strip of the Utilities page

// Height above the baseline of entry i of Q on a trace of the given colour, as drawn.
[[nodiscard]] int seriesLevel(std::uint32_t colour, int i);

} // namespace hl
