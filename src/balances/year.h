// The calendar of the Balances page: days per month and the leap-day offset of the year shown.
#pragma once

#include "data/scales.h"

#include <array>

namespace hl {

constexpr std::array<int, 12> DM{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

inline int Tl = 0; // leap-day offset of the year shown: TL[MI], set before the year is read

// Pixel width of month m (0 is January); one day is one pixel.
[[nodiscard]] inline int monthWidth(int m) { return DM[m] + (m == 2 ? Tl : 0); }

[[nodiscard]] inline int daysShown() { return 365 + Tl; }

} // namespace hl
