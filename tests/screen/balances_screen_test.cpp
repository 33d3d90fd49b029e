// The Balances page on screen: its first full draw, its plot and statistics for all kinds of
// balance files, and leap years.
#include "household.h"

#include <algorithm>
#include <limits>

using namespace screen;

namespace {

constexpr std::int32_t intMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t intMax = std::numeric_limits<std::int32_t>::max();

// A 1991 with changes in both accounts and three different combined balances.
Records household1991()
{
    // The combined balance is 170000 cents up to day 99, 130000 up to day 179 and 170000 again
    // from day 180, where the husband's rise makes up for the wife's fall.
    Records days = sameEveryDay(365, 110000, 60000);
    for (int d = 100; d < 365; ++d) days[static_cast<std::size_t>(d)].wife = 20000;
    for (int d = 180; d < 365; ++d) days[static_cast<std::size_t>(d)].husband = 150000;
    return days;
}

Records withDay(Records days, int day, Record record)
{
    // Works on its own copy and only replaces a day that exists; at() throws for a day past the
    // end.
    days.at(static_cast<std::size_t>(day)) = record;
    return days;
}

// Shared by the tests below: a test writes its files, starts the viewer, acts, and then compares
// the shot with the picture that balancesPage builds for the same state, either whole or within
// one area.
class BalancesPage : public ScreenTest {
  protected:
    ::testing::AssertionResult showsPage(const BalancesView& view, Rect area = wholeWindow)
    {
        return looksLike(server(), shot(), balancesPage(view), area);
    }
    ::testing::AssertionResult showsText(const std::string& bytes, int x, int baseline,
                                         std::uint32_t colour)
    {
        return shows(server(), shot(), {bytes, x, baseline, colour, black});
    }
};

TEST_F(BalancesPage, FirstDrawShowsTheWholePageFor1991InflationCorrected)
{
    // Written before start(), so that the first draw finds it.
    folder().writeYear(1991, household1991());
    start();
    BalancesView view{.file = household1991()};
    // The single areas come before the whole window, so that a failure shows which part of the
    // page is wrong.
    EXPECT_TRUE(showsPage(view, tabStripRows));
    EXPECT_TRUE(showsPage(view, plotArea));
    EXPECT_TRUE(showsPage(view, statisticsArea));
    EXPECT_TRUE(showsPage(view, monthAxisRows));
    EXPECT_TRUE(showsPage(view));
}

TEST_F(BalancesPage, FirstDrawPutsTheLimitAtRow111AndTheTracesAtTheCorrectedLevels)
{
    folder().writeYear(1991, household1991());
    start();
    // The line covers the 365 days and stops at 431. Column 432 is the closing grid line, and 433
    // is cleared but otherwise empty.
    for (int x = 67; x <= 431; ++x) ASSERT_EQ(shot().at(x, 111), red) << "x " << x;
    EXPECT_EQ(shot().at(432, 111), gridGrey);
    EXPECT_EQ(shot().at(433, 111), black);
    // Day 50: 110000 x 1.2879004329004329 = 141669.05 cents, level 56; 60000 cents give 77274,
    // level 30; the sum trace adds the levels, 86.
    EXPECT_EQ(shot().at(117, 266 - 56), blue);
    EXPECT_EQ(shot().at(117, 266 - 30), pink);
    EXPECT_EQ(shot().at(117, 266 - 86), green);
    // Day 300: 150000 cents give 193185, level 77; 20000 give 25758, level 10.
    EXPECT_EQ(shot().at(367, 266 - 77), blue);
    EXPECT_EQ(shot().at(367, 266 - 10), pink);
    EXPECT_EQ(shot().at(367, 266 - 87), green);
}

TEST_F(BalancesPage, CurrencySignIsTheByte0xA3)
{
    folder().writeYear(1991, household1991());
    start();
    const std::string pound = "\xA3";
    // The texts are spelled out here instead of taken from balancesPage, so a wrong byte in the
    // expected picture would not go unnoticed.
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(showsText(pound + std::to_string(5 - k) + "k", 34, 71 + 40 * k, textGrey));
    EXPECT_TRUE(showsText("Maximum " + pound, 34, 321, textGrey));
    EXPECT_TRUE(showsText("Swing   " + pound, 34, 375, textGrey));
    EXPECT_TRUE(
        showsText("Show the graph inflation-corrected to " + pound + "Y2k.", 34, 420, yellow));
}

TEST_F(BalancesPage, FirstDrawWithoutABalanceFileShowsNoTracesAndNoStatistics)
{
    start();
    // The default view is 1991, corrected, with an empty file; its picture still has the grid and
    // the limit line.
    EXPECT_TRUE(showsPage({}));
}

// Statistics in the view as recorded, where the cents shown are the cents in the file.
struct StatisticsCase {
    const char* name;
    Records file;
    // The amounts are literal text, so they also check amountText, which the expected picture
    // uses.
    const char* maximum;
    const char* minimum;
    const char* average;
    const char* swing;
};

class Statistic : public BalancesPage, public ::testing::WithParamInterface<StatisticsCase> {};

TEST_P(Statistic, ShowsTheAmountsOfTheRecordsRead)
{
    const StatisticsCase& c = GetParam();
    folder().writeYear(1991, c.file);
    start();
    // The viewer starts inflation-corrected; this click switches the factor to 1.0.
    click(asRecorded.x, asRecorded.y);
    EXPECT_TRUE(showsText(c.maximum, 92, 321, white));
    EXPECT_TRUE(showsText(c.minimum, 92, 339, white));
    EXPECT_TRUE(showsText(c.average, 92, 357, white));
    EXPECT_TRUE(showsText(c.swing, 92, 375, white));
    // The year stays lit at its default, 1991, while the lit option moves from 1 to 0.
    EXPECT_TRUE(showsPage({.corrected = false, .optionsLit = {true, false}, .file = c.file}));
}

// ThreeRecords combines to 150000, 170000 and 7 cents: the sum 320007 divided by 3 gives 106669,
// and the swing is 169993. LargeOverdraft averages -1234567 / 2 to -617283, toward zero.
// LargestThatFitsEightCharacters has 9999999 and 10000000, so its maximum needs a ninth character
// while the average stays at 9999999. EndsOfTheRange sums to -1, whose half truncates to 0, and
// its swing of 4294967295 is more than a signed 32-bit number holds.
INSTANTIATE_TEST_SUITE_P(
    AsRecorded, Statistic,
    ::testing::Values(
        StatisticsCase{"ThreeRecords",
                       {{100000, 50000}, {200000, -30000}, {0, 7}},
                       "01700.00",
                       "00000.07",
                       "01066.69",
                       "01699.93"},
        StatisticsCase{
            "SevenCentsOverdrawn", {{-7, 0}}, "-0000.07", "-0000.07", "-0000.07", "00000.00"},
        StatisticsCase{"LargeOverdraft",
                       {{-1234567, 0}, {0, 0}},
                       "00000.00",
                       "-12345.67",
                       "-6172.83",
                       "12345.67"},
        StatisticsCase{
            "NineDigits", {{12345678, 0}}, "123456.78", "123456.78", "123456.78", "00000.00"},
        StatisticsCase{"LargestThatFitsEightCharacters",
                       {{9999999, 0}, {9999999, 1}},
                       "100000.00",
                       "99999.99",
                       "99999.99",
                       "00000.01"},
        StatisticsCase{"EndsOfTheRange",
                       {{intMin, 0}, {intMax, 0}},
                       "21474836.47",
                       "-21474836.48",
                       "00000.00",
                       "42949672.95"},
        StatisticsCase{"WholeYear", sameEveryDay(365, 123456, -23456), "01000.00", "01000.00",
                       "01000.00", "00000.00"}),
    CaseName());

TEST_F(BalancesPage, BalancesTimesTheFactorKeepEveryDigit)
{
    // 2147483647 and -2147483648 cents times 1991's factor 1.2879004329004329, truncated.
    folder().writeYear(1991, {{intMax, 0}, {intMin, 0}});
    // Both corrected balances lie outside 32 bits. They sum to -1 cent, so the average is 0, and
    // the swing is 2765745118 + 2765745119 = 5531490237 cents.
    start();
    EXPECT_TRUE(showsText("27657451.18", 92, 321, white));
    EXPECT_TRUE(showsText("-27657451.19", 92, 339, white));
    EXPECT_TRUE(showsText("00000.00", 92, 357, white));
    EXPECT_TRUE(showsText("55314902.37", 92, 375, white));
}

// Plots whose traces test the levels: truncation toward zero and the limits -5 and 200.
struct PlotCase {
    const char* name;
    Records file;
    bool corrected;
};

class BalancePlot : public BalancesPage, public ::testing::WithParamInterface<PlotCase> {};

TEST_P(BalancePlot, DrawsTheLevelsOfTheRecords)
{
    const PlotCase& c = GetParam();
    folder().writeYear(1991, c.file);
    start();
    // Corrected cases need no click, as that is the view the page starts in.
    if (!c.corrected) click(asRecorded.x, asRecorded.y);
    BalancesView view{.corrected = c.corrected, .file = c.file};
    if (!c.corrected) view.optionsLit = {true, false};
    EXPECT_TRUE(showsPage(view, plotArea));
    EXPECT_TRUE(showsPage(view));
}

Records steppingAcrossZero()
{
    // The husband's level goes 0, 1, 0, -1 through the four stretches. Rounding down instead would
    // put -2499 cents at -1. The wife's 100000 cents stay at level 40, so the sum goes 40, 41, 40,
    // 39.
    Records days = sameEveryDay(365, 2499, 100000);
    for (int d = 100; d < 200; ++d) days[static_cast<std::size_t>(d)].husband = 2500;
    for (int d = 200; d < 300; ++d) days[static_cast<std::size_t>(d)].husband = -2499;
    for (int d = 300; d < 365; ++d) days[static_cast<std::size_t>(d)].husband = -2500;
    return days;
}

// In AboveTwoHundredOnTheTopLine 1252500 cents are level 501, drawn at 200 on row 66, on the first
// and the last day, where the plot's edges are. SpikesBothWays puts the two extremes on
// neighbouring days, so one segment falls from row 66 to row 271. EachAccountTruncatedBeforeTheSum
// keeps the sum at level 0, though 4998 cents together would reach level 1.
INSTANTIATE_TEST_SUITE_P(
    Levels, BalancePlot,
    ::testing::Values(
        PlotCase{"TruncatedTowardZero", steppingAcrossZero(), false},
        PlotCase{"EachAccountTruncatedBeforeTheSum", sameEveryDay(365, 2499, 2499), false},
        PlotCase{"AboveTwoHundredOnTheTopLine",
                 withDay(withDay(sameEveryDay(365, 100000, 0), 0, {1252500, 0}), 364, {1252500, 0}),
                 false},
        PlotCase{"CorrectedByTheFactorOf1991", household1991(), true},
        PlotCase{
            "SpikesBothWays",
            withDay(withDay(sameEveryDay(365, 250000, 90000), 50, {intMax, 0}), 51, {intMin, 0}),
            true}),
    CaseName());

TEST_F(BalancesPage, OverdrawnAccountStaysAboveTheMonthAxis)
{
    // Corrected for 1991, -14500 cents is level -7, which would lie on the axis at row 273.
    Records file = sameEveryDay(365, -14500, 0);
    folder().writeYear(1991, file);
    start();
    EXPECT_TRUE(showsPage({.file = file}));
    // The husband's trace and the sum are both limited to -5, which is row 271, and the green sum
    // is drawn last. Row 272 has to stay free between the plot and the axis at 273.
    for (int x = 67; x <= 431; ++x) {
        ASSERT_EQ(shot().at(x, 271), green) << "x " << x;
        ASSERT_EQ(shot().at(x, 272), black) << "x " << x;
        ASSERT_EQ(shot().at(x, 273), textGrey) << "x " << x;
    }
}

TEST_F(BalancesPage, ShortFileAfterAFullOneDrawsOnlyTheDaysItHolds)
{
    // The full year is drawn first, so any of its traces left behind would show to the right of
    // day 99.
    folder().writeYear(1991, household1991());
    Records shortYear = sameEveryDay(100, 30000, 40000);
    for (int d = 50; d < 100; ++d) shortYear[static_cast<std::size_t>(d)].husband = 50000;
    // The four extra bytes are half a record and must not count as day 100. The explicit length is
    // needed because the first byte is zero, which would end a plain C string.
    folder().writeBytes(balanceFile(1993),
                        recordBytes(shortYear, std::string("\x00\x01\x02\x03", 4)));
    start();
    Point pick = yearClick(1993);
    click(pick.x, pick.y);
    BalancesView view{.year = 1993, .yearLit = 1993, .file = shortYear};
    EXPECT_TRUE(showsPage(view, plotArea));
    EXPECT_TRUE(showsPage(view, statisticsArea));
    EXPECT_TRUE(showsPage(view));
    // Corrected by 1993's factor the days hold 84128 and 108165 cents, fifty of each.
    EXPECT_TRUE(showsText("01081.65", 92, 321, white));
    EXPECT_TRUE(showsText("00841.28", 92, 339, white));
    // The mean of 84128 and 108165 is 96146.5, truncated to 96146.
    EXPECT_TRUE(showsText("00961.46", 92, 357, white));
    EXPECT_TRUE(showsText("00240.37", 92, 375, white));
    // The last segment ends on day 99, at x 166. In the column after it only the limit line and
    // the horizontal grid lines, every 40 rows from 66, may have colour.
    for (int y = 67; y < 266; ++y) {
        if (y == limitLineY(1993, true) || (y - 66) % 40 == 0) continue;
        ASSERT_EQ(shot().at(dayX(100), y), black) << "day 100, row " << y;
    }
}

// Files of the year picked from which no whole record can be read.
struct EmptyCase {
    const char* name;
    // Prepares the folder before the viewer starts; a plain function pointer, so the lambdas given
    // for it cannot capture anything.
    void (*make)(Folder& folder);
};

class NoRecords : public BalancesPage, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(NoRecords, LeaveTracesAndStatisticsOutButDrawTheLimitLine)
{
    // Gives the first draw traces and figures, which picking 1994 then has to remove.
    folder().writeYear(1991, household1991());
    GetParam().make(folder());
    start();
    Point pick = yearClick(1994);
    click(pick.x, pick.y);
    EXPECT_TRUE(showsPage({.year = 1994, .yearLit = 1994, .file = {}}, statisticsArea));
    EXPECT_TRUE(showsPage({.year = 1994, .yearLit = 1994, .file = {}}));
    // With 1994's factor the line is at 266 - 141.48 = 124.52, row 124.
    EXPECT_EQ(shot().at(300, limitLineY(1994, true)), red);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NoRecords,
    ::testing::Values(EmptyCase{"Missing", [](Folder&) {}},
                      EmptyCase{"Empty", [](Folder& f) { f.writeBytes("sav1994.dat", ""); }},
                      EmptyCase{"HalfARecord",
                                [](Folder& f) {
                                    // Six of a record's eight bytes: the first balance is whole,
                                    // the second is not. The length is passed because the text
                                    // begins with a zero byte.
                                    f.writeBytes("sav1994.dat",
                                                 std::string("\x00\x00\x10\x00\x00\x00", 6));
                                }},
                      EmptyCase{"Folder", [](Folder& f) { f.makeDirectory("sav1994.dat"); }}),
    CaseName());

TEST_F(BalancesPage, NextYearClearsTheWidestStatistics)
{
    Records widest = {{intMin, 0}}; // corrected by 1991's factor "-27657451.19", twelve characters
    folder().writeYear(1991, widest);
    folder().writeYear(1993, household1991());
    start();
    // Makes sure the wide figure really was on screen; without it the check for leftovers would
    // prove nothing.
    ASSERT_TRUE(showsText("-27657451.19", 92, 321, white));
    Point pick = yearClick(1993);
    click(pick.x, pick.y);
    EXPECT_TRUE(showsPage({.year = 1993, .yearLit = 1993, .file = household1991()}));
    // The new figures have eight characters of six pixels and end at x 139. The longer ones
    // reached 163, and the trace key begins at 184, so everything between must be black.
    for (int x = 140; x < 184; ++x)
        for (int y = 309; y < 379; ++y) ASSERT_EQ(shot().at(x, y), black) << x << ", " << y;
}

TEST_F(BalancesPage, Year2001IsShownAsRecordedInBothViews)
{
    Records year = sameEveryDay(200, 80000, 45000);
    folder().writeYear(1991, household1991());
    folder().writeYear(2001, year);
    start();
    Point pick = yearClick(2001);
    click(pick.x, pick.y);
    EXPECT_TRUE(showsPage({.year = 2001, .yearLit = 2001, .file = year}));
    // With a factor of 1.0 the corrected line is at 266 - 120 = 146, the same row as without
    // correction. That is also a grid row, so the red line must cover the grey one.
    for (int x = 67; x <= 431; ++x) ASSERT_EQ(shot().at(x, 146), red) << "x " << x;
    EXPECT_TRUE(showsText("01250.00", 92, 321, white));
}

// Month ticks as they stand for a common year and for a leap year, whose March is a day longer.
constexpr std::array<int, 13> commonTicks{67,  98,  126, 157, 187, 218, 248,
                                          279, 310, 340, 371, 401, 432};
// The first three ticks agree with the common year; from the end of March on, each is one pixel
// further right.
constexpr std::array<int, 13> leapTicks{67,  98,  126, 158, 188, 219, 249,
                                        280, 311, 341, 372, 402, 433};

void expectTicks(const xdrive::Picture& shot, const std::array<int, 13>& ticks,
                 const std::array<int, 13>& gone)
{
    for (int x : ticks) {
        for (int y = 273; y <= 278; ++y) EXPECT_EQ(shot.at(x, y), textGrey) << x << ", " << y;
    }
    for (int x : gone) {
        // Positions that both kinds of year share, 67, 98 and 126, are ticks now and cannot be
        // expected black.
        if (std::find(ticks.begin(), ticks.end(), x) != ticks.end()) continue;
        // Starts at 274, because row 273 belongs to the axis line.
        for (int y = 274; y <= 278; ++y) EXPECT_EQ(shot.at(x, y), black) << x << ", " << y;
    }
}

TEST_F(BalancesPage, LeapYearDrawsItsLastDayAndWidensMarch)
{
    // Index 365 is the 366th day. Its balance differs from the others, so the last segment visibly
    // rises.
    Records leap = withDay(sameEveryDay(366, 110000, 60000), 365, {200000, 60000});
    folder().writeYear(1991, household1991());
    folder().writeYear(1992, leap);
    start();
    Point pick = yearClick(1992);
    click(pick.x, pick.y);
    EXPECT_TRUE(showsPage({.year = 1992, .yearLit = 1992, .file = leap}, plotArea));
    EXPECT_TRUE(showsPage({.year = 1992, .yearLit = 1992, .file = leap}, monthAxisRows));
    EXPECT_TRUE(showsPage({.year = 1992, .yearLit = 1992, .file = leap}));
    double f = factor(1992);
    // 246569 and 73970 cents are levels 98 and 29, so the sum ends at 127, on row 139.
    int lastSum = level(shownCents(200000, f)) + level(shownCents(60000, f));
    EXPECT_EQ(shot().at(dayX(365), levelY(lastSum)), green) << "day 365 at x 432";
    expectTicks(shot(), leapTicks, commonTicks);
    // The April tick moves from 157 to 158, and its label stands seven pixels right of it.
    EXPECT_TRUE(showsText("Apr", 165, 293, textGrey));
    EXPECT_TRUE(showsText("Dec", 409, 293, textGrey));

    // The expose brings back the full 1991 page, so the axis must lose its leap-year ticks and not
    // only the plot its traces.
    expose();
    EXPECT_TRUE(showsPage({.file = household1991()}));
    expectTicks(shot(), commonTicks, leapTicks);
}

TEST_F(BalancesPage, CommonYearPickedAfterALeapYearLeavesNothingOfIt)
{
    Records leap = sameEveryDay(366, 110000, 60000);
    folder().writeYear(1992, leap);
    folder().writeYear(1993, household1991());
    start();
    Point pick = yearClick(1992);
    click(pick.x, pick.y);
    // The leap year has to be on screen before the change, or there would be nothing to leave
    // behind.
    ASSERT_TRUE(showsPage({.year = 1992, .yearLit = 1992, .file = leap}));
    pick = yearClick(1993);
    click(pick.x, pick.y);
    EXPECT_TRUE(showsPage({.year = 1993, .yearLit = 1993, .file = household1991()}));
    expectTicks(shot(), commonTicks, leapTicks);
    // Column 433 held the leap year's closing grid line and tick; the common year ends at 432 and
    // has to clear one column more.
    for (int y = 66; y <= 278; ++y) ASSERT_EQ(shot().at(433, y), black) << "row " << y;
}

TEST_F(BalancesPage, CommonYearReadsNoRecordAfterItsLastDay)
{
    // The record after the last day holds 900000 cents, so reading it would change the trace, the
    // maximum and the average.
    Records year = withDay(sameEveryDay(366, 110000, 60000), 365, {900000, 60000});
    folder().writeYear(1993, year);
    start();
    Point pick = yearClick(1993);
    click(pick.x, pick.y);
    EXPECT_TRUE(showsPage({.year = 1993, .yearLit = 1993, .file = year}));
    // Day 365 would end its segment in column 432, over the closing grid line.
    for (int y = 66; y <= 266; ++y) ASSERT_EQ(shot().at(432, y), gridGrey) << "row " << y;
    EXPECT_TRUE(
        showsText(amountText(shownCents(110000, factor(1993)) + shownCents(60000, factor(1993))),
                  92, 321, white));
}

} // namespace
