// The Balances plot: one year's daily balances, their statistics and the savings-limit line.
#pragma once

#include "view/state.h"

#include <array>
#include <cstdint>

namespace hl {

// Day i of a year: (husband's level, wife's level), one level per 2500 cents.
using DayLevels = std::array<std::array<std::int32_t, 2>, 366>;

// The statistics of the combined balance over the records read, in cents, all in 64 bits:
// balances near the ends of the 32-bit range, corrected and added, still come out whole.
struct YearStats {
    int records = 0;
    std::int64_t maximum = 0;
    std::int64_t minimum = 0;
    std::int64_t sum = 0;
};

// Reads up to maxRecords whole records of the balance file name, each balance multiplied by
// factor (in 64 bits, truncated toward zero) first; the levels of record i go to levels[i].
YearStats readYear(const char* name, double factor, int maxRecords, DayLevels& levels);

[[nodiscard]] int balanceLevel(std::int64_t cents);       // truncated toward zero
[[nodiscard]] std::int64_t averageOf(const YearStats& s); // 0 with no records
[[nodiscard]] std::int64_t swingOf(const YearStats& s);

// Cents as text: every digit, a point before the last two, "-" before a negative amount,
// zero-padded to eight characters ("DDDDD.DD", "-DDDD.DD"); valid until the next call.
const char* showInt(std::int64_t value);

void drawBalanceGrid(const View& v); // clears the plot area first; the months of the year shown
void drawBalancePlot(const View& v); // reads the year; its traces, statistics and savings limit

} // namespace hl
