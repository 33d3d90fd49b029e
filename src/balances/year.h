// The calendar of the Balances page: days per month and the leap-day offset of the year shown.
#pragma once

#include "data/scales.h"

#include <array>

namespace hl {

constexpr std::array<int, 12> monthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// 1 while a leap year is shown: leapDays[menuItem], set before the year is read.
inline int leapDayShown = 0;

// Pixel width of month m (0 is January); one day is one pixel.
[[nodiscard]] inline int monthWidth(int m) { return monthDays[m] + (m == 2 ? leapDayShown : 0); }

[[nodiscard]] inline int daysShown() { return 365 + leapDayShown; }

} // namespace hl
