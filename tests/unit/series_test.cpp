// The series plot: levels per page and trace, and which years a trace draws.
#include "data/catalogue.h"
#include "data/page_figures.h"
#include "series/plot.h"
#include "support/data_files.h"
#include "support/recorder.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace hl {
namespace {

using test::Op;
using test::opsOf;

SeriesFigures figures;

// Writes values as the series file of the tab's item (and, for a consumption trace, as the
// item's consumption file) and reads the page's figures from it.
void readAs(int tab, int item, Trace kind, const std::vector<std::int32_t>& values)
{
    test::writeValues(kind == Trace::consumption ? consumptionFile(item) : seriesFile(tab, item),
                      values);
    readSeriesFigures(tab, item, 2, figures);
}

TEST(SeriesLevel, FollowsEachPagesDivisorBaselineAndLimits)
{
    struct Case {
        int tab, item;
        Trace trace;
        std::int32_t value;
        int entry, level;
    };
    const Case cases[] = {
        {1, 0, Trace::recorded, 40 * 25000, 5, 40},
        {1, 0, Trace::recorded, 24999, 5, 0},
        {1, 0, Trace::recorded, -25000, 5, -1},
        {1, 0, Trace::recorded, -24999, 5, 0},
        {1, 0, Trace::recorded, 240 * 25000, 5, 160},  // limited to the top grid line, y 66
        {1, 0, Trace::recorded, -200 * 25000, 5, -40}, // and to the bottom one, y 266
        {1, 0, Trace::corrected, 4 * 25000, 1, 42},    // 4 x 10.686... truncated
        {2, 0, Trace::recorded, 5000 * 250, 3, 200},
        {2, 0, Trace::recorded, -5000, 3, 0},
        {7, 0, Trace::recorded, -25000 * 79, 3, -79},
        {7, 0, Trace::recorded, 25000 * 81, 3, 80},
        {7, 7, Trace::recorded, 25 * 40, 3, 40},
        {6, 0, Trace::recorded, 25000 * 10, 3, 10},
        {4, 0, Trace::consumption, 2500 * 7, 3, 7},
        {4, 1, Trace::consumption, 25000 * 7 + 24999, 3, 7},
        {4, 0, Trace::recorded, 1250 * 7, 3, 7},
        {1, 0, Trace::corrected, 2147483647, 0, 160}, // no overflow on any value
    };
    test::WorkingFolder dir;
    for (const Case& c : cases) {
        std::vector<std::int32_t> values(35, 0);
        values[c.entry] = c.value;
        readAs(c.tab, c.item, c.trace, values);
        const SeriesYear& year = c.entry == 0 ? figures.start : figures.rows[c.entry - 1];
        EXPECT_EQ(seriesLevel(View{.tab = c.tab, .item = c.item}, c.trace, year), c.level)
            << "tab " << c.tab << " value " << c.value;
    }
}

class SeriesTrace : public ::testing::Test {
  protected:
    void trace(int tab, int item, Trace kind, const std::vector<std::int32_t>& values)
    {
        readAs(tab, item, kind, values);
        test::ops.clear();
        drawSeriesTrace(View{.tab = tab, .item = item}, kind, figures);
    }
    test::WorkingFolder dir;
};

TEST_F(SeriesTrace, DrawsOneRiserAndOneLevelPerYearHeld)
{
    const std::pair<int, std::size_t> cases[] = {{35, 66}, {34, 66}, {5, 8},
                                                 {2, 2},   {1, 0},   {0, 0}};
    for (auto [n, lines] : cases) {
        // A full series first, so a short one would show its years if anything were stale.
        trace(1, 0, Trace::recorded, std::vector<std::int32_t>(35, 250000));
        trace(1, 0, Trace::recorded, std::vector<std::int32_t>(n, 500000));
        EXPECT_EQ(test::ops.size(), lines) << n << " values";
        for (const Op& op : test::ops) EXPECT_EQ(std::min(op.y1, op.y2), 206);
    }
}

TEST_F(SeriesTrace, StepsStartAtNineteenSixtySevenAndEndOnTheGridEdge)
{
    std::vector<std::int32_t> v(35);
    for (int i = 0; i < 35; ++i) v[i] = i * 25000;
    trace(1, 0, Trace::recorded, v);
    ASSERT_EQ(test::ops.size(), 66u);
    const Op& firstRiser = test::ops[0];
    EXPECT_EQ(firstRiser.x1, 114);
    EXPECT_EQ(firstRiser.y1, 226);
    EXPECT_EQ(firstRiser.y2, 225);
    const Op& lastLevel = test::ops.back();
    EXPECT_EQ(lastLevel.x1, 274);
    EXPECT_EQ(lastLevel.x2, 279);
    EXPECT_EQ(lastLevel.y1, 226 - 33);
}

TEST_F(SeriesTrace, TheConsumptionTraceLeavesOutZeroYears)
{
    std::vector<std::int32_t> v(35, 0);
    for (int i = 15; i < 35; ++i) v[i] = 2500 * 50;
    v[20] = 0;
    trace(4, 0, Trace::consumption, v);
    // 1981 (entry 15) starts with a bare level; 1986 falls to zero with a riser and no level;
    // 1987 comes back with a bare level again.
    auto at = [](int x, bool riser) {
        int n = 0;
        for (const Op& op : test::ops) n += op.x1 == x && (op.x1 == op.x2) == riser;
        return n;
    };
    auto xOf = [](int entry) { return 114 + 5 * (entry - 1); };
    for (int entry = 1; entry < 15; ++entry)
        EXPECT_EQ(at(xOf(entry), true) + at(xOf(entry), false), 0);
    EXPECT_EQ(at(xOf(15), true), 0);
    EXPECT_EQ(at(xOf(15), false), 1);
    EXPECT_EQ(at(xOf(20), true), 1);
    EXPECT_EQ(at(xOf(20), false), 0);
    EXPECT_EQ(at(xOf(21), true), 0);
    EXPECT_EQ(at(xOf(21), false), 1);
    EXPECT_EQ(at(xOf(22), true), 1);
    for (const Op& op : test::ops) {
        if (op.x1 == xOf(20) && op.x1 == op.x2) {
            EXPECT_EQ(std::max(op.y1, op.y2), 266);
        }
    }
    EXPECT_EQ(test::ops.front().y1, 216);
}

TEST_F(SeriesTrace, EachKindDrawsInItsColour)
{
    const std::pair<Trace, std::uint32_t> cases[] = {
        {Trace::recorded, 0x60FF60}, {Trace::corrected, 0xFFFF00}, {Trace::consumption, 0xFF2222}};
    for (auto [kind, colour] : cases) {
        trace(4, 0, kind, std::vector<std::int32_t>(35, 250000));
        ASSERT_EQ(test::ops.size(), 66u);
        for (const Op& op : test::ops) EXPECT_EQ(op.colour, colour);
    }
}

TEST_F(SeriesTrace, MoneyAndConsumptionEachDrawTheYearsTheirOwnFileHeld)
{
    // Values of a file, and the lines a trace of them draws: a riser and a level a year held.
    auto lines = [](int values) { return values < 2 ? 0u : 2u * (std::min(values, 34) - 1); };
    const std::pair<int, int> cases[] = {{35, 3}, {3, 35}, {0, 10}, {10, 0}, {34, 35}};
    for (auto [money, energy] : cases) {
        test::writeValues("utelec.dat", std::vector<std::int32_t>(money, 250000));
        test::writeValues("elekwh.dat", std::vector<std::int32_t>(energy, 250000));
        test::ops.clear();
        drawSeriesPlot(View{.tab = 4, .item = 0, .mode = 2});
        EXPECT_EQ(opsOf(Op::Line, 0x60FF60).size(), lines(money)) << money << " " << energy;
        EXPECT_EQ(opsOf(Op::Line, 0xFFFF00).size(), lines(money)) << money << " " << energy;
        // The energy scale adds its six ticks and its axis.
        EXPECT_EQ(opsOf(Op::Line, 0xFF2222).size(), lines(energy) + 7) << money << " " << energy;
    }
}

TEST_F(SeriesTrace, NeverLeavesThePlotArea)
{
    std::vector<std::int32_t> v(35);
    for (int i = 0; i < 35; ++i) v[i] = i % 2 ? 2000000000 : -2000000000;
    for (int tab = 1; tab <= 7; ++tab)
        for (Trace t : {Trace::recorded, Trace::corrected}) {
            trace(tab, 0, t, v);
            for (const Op& op : test::ops) {
                EXPECT_GE(std::min(op.y1, op.y2), 66) << "tab " << tab;
                EXPECT_LE(std::max(op.y1, op.y2), 266) << "tab " << tab;
            }
        }
}

} // namespace
} // namespace hl
