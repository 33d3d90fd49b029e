// What the Balances page shows for a year's file: factors, levels, the limit line, statistics
// and the way amounts are written, worked out independently of the viewer.
#pragma once

#include "data.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace screen {

constexpr int firstYear = 1991; // menu item 0
constexpr int lastYear = 2001;  // menu item 10

// 1 for the leap years 1992, 1996 and 2000: the extra day and the wider March.
int leapDays(int year);
int daysIn(int year);

// The factor that turns the year's money into year-2000 money; 2001 has 2000's, 1.0.
double factor(int year);

// The records the page reads from the file: at most one per day of the year.
Records recordsRead(int year, const Records& file);

// A balance carried into the view: cents times the factor, truncated toward zero. Any 32-bit
// balance times a factor of the page fits in 64 bits whole.
std::int64_t shownCents(std::int32_t cents, double factor);

// Cents / 2500 truncated toward zero: one level is one pixel of height above y 266.
int level(std::int64_t cents);
// Levels are drawn limited to -5 ... 200, y 271 ... 66.
int drawnLevel(int level);
int levelY(int level);

int limitLineY(int year, bool corrected);

struct Statistics {
    std::int64_t maximum = 0;
    std::int64_t minimum = 0;
    std::int64_t average = 0;
    std::int64_t swing = 0;
};
// Of the combined balances of the records read, whole, in 64 bits; none without records.
std::optional<Statistics> statistics(const Records& read, double factor);

// An amount in cents as the statistics show it: "DDDDD.DD", or "-DDDD.DD" and longer.
std::string amountText(std::int64_t cents);

} // namespace screen
