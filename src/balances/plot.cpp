// The Balances plot: the year's file is read afresh on every draw, and nothing of it is kept.
#include "balances/plot.h"

#include "balances/year.h"
#include "data/catalogue.h"
#include "data/convert.h"
#include "data/factors.h"
#include "data/reader.h"
#include "draw/draw.h"
#include "draw/palette.h"

#include <algorithm>
#include <cstdint>

namespace hl {
namespace {

constexpr int zeroLine = 266; // y of level 0
constexpr int left = 67;      // x of day 0

// Levels are drawn between the zero line's 5 rows of overdraft and the top grid line,
// inside the area drawBalanceGrid clears.
int shownLevel(std::int64_t level)
{
    return static_cast<int>(std::clamp<std::int64_t>(level, balanceLowest, balanceHighest));
}

// The product is exact enough in a double, and a 32-bit balance times any factor of the
// table lies far inside the 64-bit range.
std::int64_t corrected(std::int32_t cents, double factor)
{
    return toInt64(static_cast<double>(cents) * factor);
}

double factorShown(const View& v)
{
    return v.mode == 1 ? factorOf(v.item + balanceFirstYear - seriesFirstYear) : 1.0;
}

template <typename LevelOfDay> void trace(std::uint32_t colour, int days, LevelOfDay level)
{
    draw::colour(colour);
    int prev = shownLevel(level(0));
    for (int j = 1; j < days; ++j) {
        const int cur = shownLevel(level(j));
        draw::line(left - 1 + j, zeroLine - prev, left + j, zeroLine - cur);
        prev = cur;
    }
}

void statistics(const YearStats& s)
{
    // Wide enough for the longest figure a year can give, twelve characters from x 92: the
    // swing or the minimum of balances at both ends of the 32-bit range corrected by 1991's
    // factor, "110629804.74" or "-55314902.38". The trace key starts at x 184.
    draw::colour(palette::black);
    draw::fill(91, 309, 73, 70);
    if (s.records == 0) return;
    draw::colour(palette::white);
    const std::int64_t values[] = {s.maximum, s.minimum, averageOf(s), swingOf(s)};
    for (int k = 0; k < 4; ++k) draw::text(92, 321 + 18 * k, showInt(values[k]));
}

void savingsLimit(const View& v)
{
    const int y = toInt(266.0 - factorShown(v) * 120.0);
    draw::colour(palette::red);
    draw::line(left, y, 431 + leapDayOf(v), y);
}

} // namespace

int balanceLevel(std::int64_t cents) { return toInt(cents / balancePerLevel); }

std::int64_t averageOf(const YearStats& s) { return s.records ? s.sum / s.records : 0; }

std::int64_t swingOf(const YearStats& s) { return s.maximum - s.minimum; }

YearStats readYear(const char* name, double factor, int maxRecords, DayLevels& levels)
{
    YearStats s;
    if (!openData(name, static_cast<std::size_t>(maxRecords) * 8)) return s;
    while (s.records < maxRecords) {
        const std::int32_t h0 = getInt();
        const std::int32_t w0 = getInt();
        if (readFailed()) break;
        const std::int64_t h = corrected(h0, factor);
        const std::int64_t w = corrected(w0, factor);
        const std::int64_t c = h + w;
        if (s.records == 0 || c > s.maximum) s.maximum = c;
        if (s.records == 0 || c < s.minimum) s.minimum = c;
        s.sum += c;
        levels[s.records++] = {balanceLevel(h), balanceLevel(w)};
    }
    closeData();
    return s;
}

void drawBalanceGrid(const View& v)
{
    const int leapDay = leapDayOf(v);
    draw::colour(palette::black);
    draw::fill(left, 66, 367 + leapDay, 206);
    draw::colour(palette::grid);
    for (int y = 66; y <= zeroLine; y += 40) draw::line(left, y, 431 + leapDay, y);
    int x = left;
    for (int m = 0; m < 12; ++m) {
        draw::line(x, zeroLine, x, 66);
        x += monthWidth(m, leapDay);
    }
    draw::line(x, zeroLine, x, 66);
}

void drawBalancePlot(const View& v)
{
    DayLevels levels{};
    const YearStats s = readYear(balanceFile(v.item), factorShown(v), balanceDays(v.item), levels);
    drawBalanceGrid(v);
    statistics(s);
    savingsLimit(v);
    const int days = s.records;
    trace(palette::blue, days, [&](int j) { return std::int64_t{levels[j][0]}; });
    trace(palette::pink, days, [&](int j) { return std::int64_t{levels[j][1]}; });
    trace(palette::green, days, [&](int j) { return std::int64_t{levels[j][0]} + levels[j][1]; });
}

} // namespace hl
