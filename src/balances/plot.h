// The Balances plot: one year's daily balances, their statistics and the savings-limit line.
#pragma once

#include <array>
#include <cstdint>

namespace hl {

// Day i of the year read last: (husband's level, wife's level), one level per 2500 cents.
extern std::array<std::array<std::int32_t, 2>, 366> P;

// The statistics of the combined balance over the records read.
struct YearStats {
    int records = 0;
    std::int64_t maximum = 0;
    std::int64_t minimum = 0;
    double sum = 0.0;
};

// Reads up to maxRecords whole records of the balance file name into P, each balance
// multiplied by factor (truncated toward zero) first.
YearStats readYear(const char* name, double factor, int maxRecords);

[[nodiscard]] int balanceLevel(std::int32_t cents); // truncated toward zero
[[nodiscard]] int averageOf(const YearStats& s);    // 0 with no records
[[nodiscard]] int swingOf(const YearStats& s);

const char* showInt(int value); // "DDDDD.DD", the text valid until the next call

void Brat(); // clears the plot area and draws its grid
void Blot(); // reads the year MI and draws the plot, statistics and limit line

} // namespace hl
