// The Balances plot: the year's figures are read afresh on every draw, and the traces and the
// statistics are drawn from them.
#include "balances/plot.h"

#include "balances/year.h"
#include "data/convert.h"
#include "data/page_figures.h"
#include "draw/draw.h"
#include "draw/palette.h"

#include <algorithm>
#include <array>
#include <cstddef>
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

template <typename LevelOfDay>
void trace(std::uint32_t colour, const BalanceFigures& f, LevelOfDay level)
{
    draw::colour(colour);
    int prev = shownLevel(level(f.rows[0]));
    for (int j = 1; j < f.days; ++j) {
        const int cur = shownLevel(level(f.rows[j]));
        draw::line(left - 1 + j, zeroLine - prev, left + j, zeroLine - cur);
        prev = cur;
    }
}

void statistics(const BalanceFigures& f)
{
    // Wide enough for the longest figure a year can give, twelve characters from x 92: the
    // swing or the minimum of balances at both ends of the 32-bit range corrected by 1991's
    // factor, "110629804.74" or "-55314902.38". The trace key starts at x 184.
    draw::colour(palette::black);
    draw::fill(91, 309, 73, 70);
    if (f.days == 0) return;
    draw::colour(palette::white);
    const std::int64_t values[] = {f.maximum, f.minimum, f.average, f.swing};
    for (int k = 0; k < 4; ++k) {
        std::array<char, 24> text;
        const int n = statisticText(values[k], text);
        draw::text(92, 321 + 18 * k, {text.data(), static_cast<std::size_t>(n)});
    }
}

// 120 levels above the zero line, in the money of the balances shown.
void savingsLimit(const View& v, const BalanceFigures& f)
{
    const int y = toInt(266.0 - f.factor * 120.0);
    draw::colour(palette::red);
    draw::line(left, y, 431 + leapDayOf(v), y);
}

} // namespace

int balanceLevel(std::int64_t cents) { return toInt(cents / balancePerLevel); }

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
    static BalanceFigures figures; // the last draw's, kept off the stack
    readBalanceFigures(v.item, v.mode, figures);
    drawBalanceGrid(v);
    statistics(figures);
    savingsLimit(v, figures);
    // The sum trace adds the two truncated levels, not the summed cents divided afresh.
    trace(palette::blue, figures, [](const BalanceDay& d) { return balanceLevel(d.husband); });
    trace(palette::pink, figures, [](const BalanceDay& d) { return balanceLevel(d.wife); });
    trace(palette::green, figures, [](const BalanceDay& d) {
        return std::int64_t{balanceLevel(d.husband)} + balanceLevel(d.wife);
    });
}

} // namespace hl
