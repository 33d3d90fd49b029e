// The data folder of the picture tests and the one run of hearthledger-shots over it that
// every picture test reads: the eight pages drawn from scratch and the views below.
#pragma once

#include "png_read.h"
#include "run.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pictest {

// What the folder holds; every other data file is missing, so those pages show no trace.
// Balances: every day of the year the same two balances, in cents.
constexpr std::int32_t husband1991 = 50000, wife1991 = 25000;
constexpr std::int32_t husband1995 = 75000, wife1995 = 37500;
// Annual series, every year 1966 to 2000 the same value, in cents (hundredths of a kWh for
// the gas consumption).
constexpr std::int32_t mortgage = 100000;   // fixmor.dat, House item 0
constexpr std::int32_t insurance = 50000;   // fixhse.dat, House item 2
constexpr std::int32_t gasCost = 25000;     // utgas.dat, Utilities item 1
constexpr std::int32_t gasUse = 1250000;    // gaskwh.dat, its consumption
constexpr std::int32_t perPersonDay = 1000; // pppd.dat, Analysis item 7

// The views named on the command line: by page and item names, by numbers, by a label.
inline const std::vector<std::string> namedViews{
    "balances:1995:recorded", "3:2:0", "utilities:gas:both", "analysis:per-person-per-day"};

// Writes the folder described above into dir.
void writeData(const std::string& dir);

struct Drawing {
    Outcome outcome;
    std::string out; // the folder the pictures went to
};

// The --scale the program is run with: HL_PICTURES_SCALE, 1 when unset. Each picture is read
// back at 1x, every N by N block of the file as one pixel, so the checks of the layout serve at
// every scale.
[[nodiscard]] int shotsScale();

// Runs the program once per test process, with the views above.
[[nodiscard]] const Drawing& drawing();

// A picture of that run, by file name, read once; at a scale, its error says so when the file is
// not 640N by 480N or a block is not one colour.
[[nodiscard]] const PngFile& png(const std::string& name);

} // namespace pictest
