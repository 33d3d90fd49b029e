// The Balances plot: reading a year, its statistics, and what drawBalancePlot draws from them.
#include "balances/plot.h"
#include "data/page_figures.h"
#include "draw/palette.h"
#include "support/data_files.h"
#include "support/recorder.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace hl {
namespace {

using test::Op;
using test::opsOf;

// A balance file of n records whose husband's and wife's balances are given per day.
void writeYear(const std::string& name, int n, std::int32_t (*husband)(int),
               std::int32_t (*wife)(int))
{
    // The file is one flat run of values, two to a record, the husband's before the wife's;
    // swapping the two pushes would swap the blue and pink traces.
    std::vector<std::int32_t> v;
    for (int d = 0; d < n; ++d) {
        v.push_back(husband(d));
        v.push_back(wife(d));
    }
    test::writeValues(name, v);
}

// Shared by the tests, so each one fills it through readBalanceFigures or firstDay before looking
// at it.
BalanceFigures year; // too big for the stack of a test

// Item 0 stands for 1991 and reads sav1991.dat, item 1 for 1992, and so on. View 0 takes the
// balances as recorded, view 1 corrects them for inflation. A test writes its file first, then
// reads or draws it.
class BalancesPlot : public ::testing::Test {
  protected:
    void draw(int item, int view)
    {
        // Some tests draw several times; without this, opsOf would also return the lines and texts
        // of the earlier drawings and the counts would be wrong.
        test::ops.clear();
        drawBalancePlot(View{.tab = 0, .item = item, .mode = view});
    }
    // The levels of the first day of Balances item item in view mode view, as read.
    static std::array<int, 2> firstDay(int item, int view)
    {
        // Leaves the shared year filled with this item and view, replacing what an earlier call
        // read.
        readBalanceFigures(item, view, year);
        return {balanceLevel(year.rows[0].husband), balanceLevel(year.rows[0].wife)};
    }
    test::WorkingFolder dir;
};

// One level is 2500 cents, and the part of a level left over is dropped on both sides of zero:
// 2499 and -2499 both give 0, and 500000 gives 200.
TEST(BalanceLevel, TruncatesTowardZero)
{
    const std::pair<std::int32_t, int> cases[] = {
        {2499, 0}, {2500, 1}, {-2499, 0}, {-2500, -1}, {500000, 200}};
    for (auto [cents, level] : cases) EXPECT_EQ(balanceLevel(cents), level) << cents;
}

TEST_F(BalancesPlot, StatisticsAreTakenOverTheRecordsRead)
{
    // Combined balances 6000000, -100, 300: above the old start minimum and below zero.
    test::writeValues("sav1991.dat", {5000000, 1000000, -300, 200, 100, 200});
    readBalanceFigures(0, 0, year);
    EXPECT_EQ(year.days, 3);
    EXPECT_EQ(year.maximum, 6000000);
    EXPECT_EQ(year.minimum, -100);
    EXPECT_EQ(year.average, 2000066); // 6000200 / 3, truncated
    // The swing is the maximum less the minimum, so a minimum below zero adds to it: 6000000 +
    // 100.
    EXPECT_EQ(year.swing, 6000100);
}

TEST_F(BalancesPlot, ANegativeAverageTruncatesTowardZero)
{
    // The two days combine to -5 and -2; their sum -7 over 2 is -3.5, which truncates to -3 where
    // rounding down would give -4.
    test::writeValues("sav1991.dat", {-5, 0, -2, 0});
    readBalanceFigures(0, 0, year);
    EXPECT_EQ(year.average, -3);
}

TEST_F(BalancesPlot, ReadsOnlyWholeRecordsUpToTheLimit)
{
    struct Case {
        int records;
        int extraBytes;
        int item; // 1991, a common year, or 1992, a leap year
        int read;
    };
    // A record is two 4-byte balances, so 4 or 7 extra bytes never complete one and are ignored.
    // Beyond that the year's length is the limit: 366 records give 365 days in 1991 but 366 in
    // 1992.
    const Case cases[] = {{200, 0, 0, 200}, {200, 4, 0, 200}, {200, 7, 0, 200},
                          {366, 0, 0, 365}, {366, 0, 1, 366}, {400, 0, 1, 366}};
    for (const Case& c : cases) {
        const std::string name = c.item ? "sav1992.dat" : "sav1991.dat";
        writeYear(
            name, c.records, [](int d) { return d * 10; }, [](int) { return 1; });
        if (c.extraBytes) {
            // Appending keeps the whole records in front, and closing the file writes the extra
            // bytes out before it is read.
            std::FILE* f = std::fopen(name.c_str(), "ab");
            for (int k = 0; k < c.extraBytes; ++k) std::fputc(0, f);
            std::fclose(f);
        }
        readBalanceFigures(c.item, 0, year);
        EXPECT_EQ(year.days, c.read) << c.records << "+" << c.extraBytes;
    }
}

TEST_F(BalancesPlot, InflationCorrectsEachBalanceBeforeAnythingElse)
{
    // Corrected by 1991's factor, 100001 cents are 128791.33, truncated 128791: level 51; and
    // 2499 cents are 3218.46, truncated 3218: level 1, where as read they are level 0.
    writeYear(
        "sav1991.dat", 365, [](int) { return 100001; }, [](int) { return 2499; });
    EXPECT_EQ(firstDay(0, 1), (std::array<int, 2>{51, 1}));
    EXPECT_EQ(firstDay(0, 0), (std::array<int, 2>{40, 0}));
    // Drawn corrected from the view: day 0 of the husband's trace at level 51, the wife's at 1.
    draw(0, 1);
    // Rows count downward from level 0 at row 266, so a higher balance has a smaller y.
    EXPECT_EQ(opsOf(Op::Line, palette::blue)[0].y1, 266 - 51);
    EXPECT_EQ(opsOf(Op::Line, palette::pink)[0].y1, 266 - 1);
    draw(0, 0);
    EXPECT_EQ(opsOf(Op::Line, palette::blue)[0].y1, 266 - 40);
    EXPECT_EQ(opsOf(Op::Line, palette::pink)[0].y1, 266);
}

TEST_F(BalancesPlot, TheSavingsLimitLineFollowsTheView)
{
    struct Case {
        int item, view, y;
    };
    // 1991 corrected: 266 - 1.2879 * 120 = 111.45; 2000 and 2001 take the factor 1.
    const Case cases[] = {{0, 1, 111}, {0, 0, 146},  {4, 0, 146},
                          {9, 1, 146}, {10, 1, 146}, {8, 1, 143}};
    // The limit is level 120, so uncorrected it lies at row 266 - 120 = 146 whatever the year;
    // only view 1 moves it, and a factor of 1 leaves it there.
    for (const Case& c : cases) {
        draw(c.item, c.view);
        const auto red = opsOf(Op::Line, palette::red);
        ASSERT_EQ(red.size(), 1u);
        EXPECT_EQ(red[0].y1, c.y) << "item " << c.item << " view " << c.view;
        EXPECT_EQ(red[0].y2, c.y);
        EXPECT_EQ(red[0].x1, 67);
    }
}

TEST_F(BalancesPlot, AShortYearDrawsOnlyTheDaysItHolds)
{
    writeYear(
        "sav1991.dat", 365, [](int) { return 400000; }, [](int) { return 400000; });
    // Each line joins two neighbouring days, so 365 days make 364 lines in each trace.
    draw(0, 0);
    for (std::uint32_t c : {palette::blue, palette::pink, palette::green})
        EXPECT_EQ(opsOf(Op::Line, c).size(), 364u);

    writeYear(
        "sav1991.dat", 10, [](int) { return 50000; }, [](int) { return 25000; });
    // The file now holds 10 days after a drawing of 365. Days kept from the earlier reading would
    // show as more than 9 lines or as a trace ending right of column 67 + 9.
    draw(0, 0);
    for (std::uint32_t c : {palette::blue, palette::pink, palette::green}) {
        const auto lines = opsOf(Op::Line, c);
        ASSERT_EQ(lines.size(), 9u);
        EXPECT_EQ(lines.back().x2, 67 + 9);
    }
    const auto blue = opsOf(Op::Line, palette::blue);
    EXPECT_EQ(blue[0].y1, 266 - 20);
    // The white texts come in the order maximum, minimum, average, swing. Every day combines to
    // 50000 + 25000 cents, so the first three agree and the swing is zero.
    const auto white = opsOf(Op::Text, palette::white);
    ASSERT_EQ(white.size(), 4u);
    EXPECT_EQ(white[0].text, "00750.00");
    EXPECT_EQ(white[1].text, "00750.00");
    EXPECT_EQ(white[2].text, "00750.00");
    EXPECT_EQ(white[3].text, "00000.00");
}

TEST_F(BalancesPlot, NoRecordsLeaveTheStatisticsBlankButDrawTheLimit)
{
    writeYear(
        "sav1991.dat", 365, [](int) { return 400000; }, [](int) { return 400000; });
    // A full year is drawn first, so that figures or traces surviving into the empty drawing would
    // be noticed.
    draw(0, 1);
    test::writeValues("sav1991.dat", {1}); // not one whole record
    draw(0, 1);
    EXPECT_TRUE(opsOf(Op::Text, palette::white).empty());
    for (std::uint32_t c : {palette::blue, palette::pink, palette::green})
        EXPECT_TRUE(opsOf(Op::Line, c).empty());
    EXPECT_EQ(opsOf(Op::Line, palette::red).size(), 1u);
    const auto fills = opsOf(Op::Fill, palette::black);
    // A fill holds its width and height in x2 and y2, so the sums are its right and bottom edges.
    // One black fill must cover the whole statistics area, or the old figures would stay on the
    // page.
    const bool statsCleared = std::any_of(fills.begin(), fills.end(), [](const Op& f) {
        return f.x1 <= 91 && f.y1 <= 309 && f.x1 + f.x2 >= 164 && f.y1 + f.y2 >= 379;
    });
    EXPECT_TRUE(statsCleared);
}

TEST_F(BalancesPlot, TracesStayInsideTheClearedArea)
{
    // Deep overdrafts and huge balances, as recorded and corrected.
    writeYear(
        "sav1993.dat", 365, [](int d) { return d % 2 ? -2000000000 : 2000000000; },
        [](int d) { return d % 3 ? -30000 : 600000; });
    // Unlimited, these levels would leave the area: the wife's 600000 cents are level 240, row 26,
    // and her -30000 are level -12, row 278. Both ends of each line must lie in rows 66 to 271.
    for (int view : {0, 1}) {
        draw(2, view);
        for (std::uint32_t c : {palette::blue, palette::pink, palette::green})
            for (const Op& l : opsOf(Op::Line, c)) {
                EXPECT_GE(std::min(l.y1, l.y2), 66);
                EXPECT_LE(std::max(l.y1, l.y2), 271);
            }
        EXPECT_EQ(opsOf(Op::Text, palette::white).size(), 4u);
    }
}

TEST_F(BalancesPlot, TheSumTraceAddsTheTruncatedLevels)
{
    writeYear(
        "sav1991.dat", 2, [](int) { return 2499; }, [](int) { return 2499; });
    draw(0, 0);
    // Each 2499 is level 0, so the sum trace stays at row 266. Dividing the combined 4998 cents
    // instead would give level 1 and row 265.
    const auto green = opsOf(Op::Line, palette::green);
    ASSERT_EQ(green.size(), 1u);
    EXPECT_EQ(green[0].y2, 266);
    EXPECT_EQ(opsOf(Op::Text, palette::white)[0].text, "00049.98"); // the cents still count
}

TEST_F(BalancesPlot, ALeapYearShowsItsThreeHundredAndSixtySixthDay)
{
    writeYear(
        "sav1992.dat", 366, [](int d) { return d * 100; }, [](int) { return 0; });
    draw(1, 0);
    const auto blue = opsOf(Op::Line, palette::blue);
    // 366 days make 365 lines, the last ending at column 67 + 365 = 432.
    ASSERT_EQ(blue.size(), 365u);
    EXPECT_EQ(blue.back().x2, 432);
    EXPECT_EQ(opsOf(Op::Line, palette::red)[0].x2, 432);
    const auto grid = opsOf(Op::Line, palette::grid);
    std::vector<int> months;
    // Only the upright grid lines, whose two ends share a column, mark months.
    for (const Op& l : grid)
        if (l.x1 == l.x2) months.push_back(l.x1);
    EXPECT_EQ(months,
              (std::vector<int>{67, 98, 126, 158, 188, 219, 249, 280, 311, 341, 372, 402, 433}));
    EXPECT_EQ(opsOf(Op::Fill, palette::black)[0].x2, 368);

    writeYear(
        "sav1991.dat", 366, [](int d) { return d * 100; }, [](int) { return 0; });
    // The file is as long as the leap year's, so only the year decides that the last record is
    // left out.
    draw(0, 0);
    EXPECT_EQ(opsOf(Op::Line, palette::blue).size(), 364u) << "a common year reads 365 records";
}

// Balances at the ends of the 32-bit range. Corrected by 1991's factor 1.2879004329004329,
// 2147483647 cents give 2765745118.4 and -2147483648 give -2765745119.7, truncated toward
// zero: 2765745118 and -2765745119; two of each make 5531490236 and -5531490238.
constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();

struct ExtremeCase {
    const char* name;
    int view;
    // Two values make one day, so four values are two days and six are three.
    std::vector<std::int32_t> file; // husband, wife, husband, wife ...
    const char* maximum;
    const char* minimum;
    const char* average;
    const char* swing;
};

TEST_F(BalancesPlot, ExtremeBalancesShowTheirTrueFigures)
{
    const ExtremeCase cases[] = {
        {"both at the top, corrected",
         1,
         {hi, hi, hi, hi, hi, hi},
         "55314902.36",
         "55314902.36",
         "55314902.36",
         "00000.00"},
        {"top then bottom, corrected",
         1,
         {hi, hi, lo, lo},
         "55314902.36",
         "-55314902.38",
         "-0000.01",
         "110629804.74"},
        {"top then bottom, as recorded",
         0,
         {hi, hi, lo, lo},
         "42949672.94",
         "-42949672.96",
         "-0000.01",
         "85899345.90"},
        {"one at each end, corrected",
         1,
         {hi, lo, lo, lo},
         "-0000.01",
         "-55314902.38",
         "-27657451.19",
         "55314902.37"},
    };
    // In the last case the corrected days combine to -1 and -5531490238. Their average,
    // -2765745119.5, truncates to -27657451.19, and the swing is 5531490237 cents. The first day's
    // -1 comes from truncating each balance before adding them.
    for (const ExtremeCase& c : cases) {
        test::writeValues("sav1991.dat", c.file);
        draw(0, c.view);
        const auto white = opsOf(Op::Text, palette::white);
        ASSERT_EQ(white.size(), 4u) << c.name;
        EXPECT_EQ(white[0].text, c.maximum) << c.name;
        EXPECT_EQ(white[1].text, c.minimum) << c.name;
        EXPECT_EQ(white[2].text, c.average) << c.name;
        EXPECT_EQ(white[3].text, c.swing) << c.name;
    }
}

TEST_F(BalancesPlot, AWholeYearAtTheTopAveragesWithoutOverflow)
{
    // 365 combined balances of 5531490236 cents add up to 2019000 million, far past 32 bits.
    writeYear(
        "sav1991.dat", 365, [](int) { return hi; }, [](int) { return hi; });
    readBalanceFigures(0, 1, year);
    EXPECT_EQ(year.days, 365);
    EXPECT_EQ(year.average, 5531490236);
    // Every day is the same, so the maximum and the minimum are equal.
    EXPECT_EQ(year.swing, 0);
}

TEST_F(BalancesPlot, ExtremeLevelsComeFromTheTrueBalances)
{
    // Corrected, both balances are outside 32 bits before the division by 2500. Narrowing them
    // first would change the levels, even their signs.
    test::writeValues("sav1991.dat", {hi, lo});
    // 2765745118 / 2500 and -2765745119 / 2500, truncated toward zero.
    EXPECT_EQ(firstDay(0, 1), (std::array<int, 2>{1106298, -1106298}));
    // 2147483647 / 2500 and -2147483648 / 2500.
    EXPECT_EQ(firstDay(0, 0), (std::array<int, 2>{858993, -858993}));
}

TEST_F(BalancesPlot, TheWidestFigureStaysInsideTheClearedArea)
{
    // The widest figures a year can give: the swing and the minimum of the case above.
    writeYear(
        "sav1991.dat", 2, [](int d) { return d ? lo : hi; }, [](int d) { return d ? lo : hi; });
    // The corrected view gives the wider figures: the swing is 110629804.74, against 85899345.90
    // as recorded.
    draw(0, 1);
    const auto fills = opsOf(Op::Fill, palette::black);
    // The fill is found by its corner, since the drawing clears other areas in black too.
    const auto cleared = std::find_if(fills.begin(), fills.end(),
                                      [](const Op& f) { return f.x1 == 91 && f.y1 == 309; });
    ASSERT_NE(cleared, fills.end());
    const int clearedEnd = cleared->x1 + cleared->x2; // the first column not cleared
    EXPECT_LE(clearedEnd, 184) << "the trace key starts at x 184";
    // All four figures are checked, not just the widest, because each has its own row and must fit
    // between the top and bottom of the cleared area.
    for (const Op& t : opsOf(Op::Text, palette::white)) {
        const int end = t.x1 + 6 * static_cast<int>(t.text.size()); // 6 pixels a character
        EXPECT_LE(end, clearedEnd) << t.text;
        // The default font "fixed" rises 11 rows above the baseline and falls 2 below it.
        EXPECT_GE(t.y1 - 11, cleared->y1) << t.text;
        EXPECT_LE(t.y1 + 2, cleared->y1 + cleared->y2) << t.text;
    }
    // The swing has 12 characters, 72 pixels; this makes sure that the checks above really met the
    // widest figure.
    EXPECT_EQ(opsOf(Op::Text, palette::white)[3].text.size(), 12u);
}

} // namespace
} // namespace hl
