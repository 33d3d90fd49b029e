// The calendar of the Balances page: days per month, and the leap day of the year the view
// shows.
#pragma once

#include "data/scales.h"
#include "view/state.h"

#include <array>

namespace hl {

constexpr std::array<int, 12> monthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// 1 while the view shows a leap year, else 0.
[[nodiscard]] constexpr int leapDayOf(const View& v) { return leapDays[v.item]; }

// Pixel width of month m (0 is January) in a year with leapDay extra days; one day is one pixel.
[[nodiscard]] constexpr int monthWidth(int m, int leapDay)
{
    return monthDays[m] + (m == 2 ? leapDay : 0);
}

} // namespace hl
