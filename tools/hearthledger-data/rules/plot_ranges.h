// The scales of the pages that show the data files: how many hundredths one pixel of height
// stands for, and which levels (pixels above the zero line) fall inside the plot area.
// A value whose level lies outside is drawn clipped, or off the plot area, by the viewer.
#pragma once

#include "data/scales.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace hl::tool {

struct Scale {
    std::string_view page;  // "Income", "electricity consumption", ...
    std::string_view range; // the labels at the bottom and top, "-10k to +40k"
    int divisor;            // hundredths per pixel of height
    int low, high;          // the lowest and highest level inside the plot area
    bool money;             // money is also shown inflation-corrected; energy is not
};

// Every scale under which the annual series file name is drawn (the same file can stand on
// more than one page: "inctot.dat" on Income and Summary).
[[nodiscard]] std::vector<Scale> scalesOf(std::string_view name);

// The level of a series value as the series plot computes it: value (times factor, in double
// precision) divided by the divisor, truncated toward zero.
[[nodiscard]] std::int64_t seriesLevel(std::int32_t value, double factor, int divisor);

// The Balances page, each trace drawn from level -5 to level 200 of 2500 cents.
constexpr int balanceDivisor = balancePerLevel;
constexpr int balanceLow = balanceLowest;
constexpr int balanceHigh = balanceHighest;
constexpr std::string_view balanceRange = "-125 to +5000";

} // namespace hl::tool
