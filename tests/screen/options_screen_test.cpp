// Clicks on the page column: the view options' band and the rest of the column.
#include "household.h"

#include <vector>

using namespace screen;

namespace {

// Clicks on the page column, from the page's default (1991, option 1): option 0 lights for
// rows 392 to 404, option 1 for rows 404 to 420, and the rest of the column only redraws the
// plot with the view mode it has.
struct OptionsCase {
    const char* name;
    std::vector<Point> clicks;
    std::array<bool, 2> lit;
    bool corrected;
    int year = firstYear;
};

class OptionsBand : public HouseholdTest, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(OptionsBand, PicksTheViewMode)
{
    const OptionsCase& c = GetParam();
    start();
    for (Point p : c.clicks) clickAt(p);
    BalancesView view = householdPage(c.year, c.corrected);
    view.optionsLit = c.lit;
    EXPECT_TRUE(showsPage(view));
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, OptionsBand,
    ::testing::Values(
        OptionsCase{"Row392", {asRecorded}, {true, false}, false},
        OptionsCase{"Row404LightsBoth", {{100, 404}}, {true, true}, true},
        OptionsCase{"Row420", {{100, 420}}, {false, true}, true},
        OptionsCase{"Row404AfterAsRecorded", {asRecorded, {100, 404}}, {true, true}, true},
        OptionsCase{"Row420AfterAsRecorded", {asRecorded, {100, 420}}, {false, true}, true},
        OptionsCase{"Row386RedrawsOnly", {{100, 386}}, {false, true}, true},
        OptionsCase{"Row391AfterAsRecorded", {asRecorded, {100, 391}}, {true, false}, false},
        OptionsCase{"Row421AfterAsRecorded", {asRecorded, {100, 421}}, {true, false}, false},
        OptionsCase{"Row422AfterAsRecorded", {asRecorded, {100, 422}}, {true, false}, false},
        OptionsCase{"LeftEdgeOfTheColumn", {{34, 392}}, {true, false}, false},
        OptionsCase{"LeftOfTheColumn", {{33, 392}}, {false, true}, true},
        OptionsCase{"RightEdgeOfTheColumn", {{290, 392}}, {true, false}, false},
        OptionsCase{"RightOfTheColumn", {{291, 392}}, {false, true}, true},
        OptionsCase{"Column311PicksNothing", {asRecorded, {311, 420}}, {true, false}, false},
        OptionsCase{"PlotClickKeepsTheMode", {asRecorded, {200, 150}}, {true, false}, false},
        OptionsCase{"ViewModeKeepsTheYear", {{400, 156}, asRecorded}, {true, false}, false, 1995},
        OptionsCase{"YearKeepsTheViewMode", {asRecorded, {400, 156}}, {true, false}, false, 1995}),
    CaseName());

class ViewMode : public HouseholdTest {};

TEST_F(ViewMode, AsRecordedMovesTheLimitLineToRow146AndTheTracesToTheCentsInTheFile)
{
    start();
    // Corrected, 1991's 100000 and 50000 cents are 128790 and 64395: levels 51, 25 and 76.
    EXPECT_EQ(shot().at(200, 111), red);
    EXPECT_EQ(shot().at(200, 266 - 51), blue);
    EXPECT_EQ(shot().at(200, 266 - 25), pink);
    EXPECT_EQ(shot().at(200, 266 - 76), green);
    clickAt(asRecorded);
    for (int x = 67; x <= 431; ++x) ASSERT_EQ(shot().at(x, 146), red) << "x " << x;
    EXPECT_EQ(shot().at(200, 111), black);
    EXPECT_EQ(shot().at(200, 266 - 40), blue);
    EXPECT_EQ(shot().at(200, 266 - 20), pink);
    EXPECT_EQ(shot().at(200, 266 - 60), green);
    EXPECT_EQ(shot().at(200, 266 - 51), black);
}

} // namespace
