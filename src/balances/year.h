// The calendar of the Balances page: days per month and the leap-day offset of the year shown.
#pragma once

#include <array>

namespace hl {

constexpr std::array<int, 12> DM{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// One flag per year 1991 to 2001 in menu order: 1 for the leap years 1992, 1996 and 2000.
constexpr std::array<int, 11> TL{0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};

inline int Tl = 0; // leap-day offset of the year shown: TL[MI], set before the year is read

// Pixel width of month m (0 is January); one day is one pixel.
[[nodiscard]] inline int monthWidth(int m) { return DM[m] + (m == 2 ? Tl : 0); }

[[nodiscard]] inline int daysShown() { return 365 + Tl; }

} // namespace hl
