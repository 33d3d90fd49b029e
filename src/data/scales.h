// The scales of the pages: how many hundredths one pixel of height stands for, where each
// page's zero line lies, and the rows a level may be drawn in. Shared by the plots and the
// data tool's check.
#pragma once

#include "data/catalogue.h"

#include <array>
#include <cstdint>

namespace hl {

// Series pages. Hundredths per pixel: the two consumption scales (Utilities items 0 and 1),
// then one per scale selector.
constexpr std::array<std::int32_t, 10> divisor{2500, 25000, 25000, 5000,  2500,
                                               1250, 12500, 25000, 25000, 25};
// The y of each scale selector's zero line.
constexpr std::array<std::int32_t, 8> seriesBaselines{226, 266, 266, 266, 266, 226, 146, 226};
constexpr int plotTop = 66, plotBottom = 266; // rows of the series grid's outer lines

// Tab - 1, plus 1 on the Analysis page for "Per Person Per Day" (item 7).
[[nodiscard]] constexpr int selectorOf(int tab, int item)
{
    return tab - 1 + (tab == analysisTab && item == 7 ? 1 : 0);
}

// Balances page: cents per level, and the levels drawn (the zero line is y 266, the top 66;
// five levels of overdraft show below the zero line, inside the cleared area).
constexpr std::int32_t balancePerLevel = 2500;
constexpr int balanceLowest = -5, balanceHighest = 200;

// One flag per year 1991 to 2001 in menu order: 1 for the leap years 1992, 1996 and 2000.
constexpr std::array<int, balanceYears> leapDays{0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
// Records of a whole year of Balances item m.
[[nodiscard]] constexpr int balanceDays(int item) { return 365 + leapDays[item]; }

} // namespace hl
