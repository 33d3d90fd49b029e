// Clicks on the year menu's zone, which also covers the right part of the plot.
#include "household.h"

using namespace screen;

namespace {

// A click in the menu zone, after 1998 has been picked: it picks the year of its band, or
// none (and the plot shows 1991), or, outside the zone, leaves 1998.
struct MenuCase {
    const char* name;
    Point click;
    std::optional<int> lit;
    int shown;
};

class MenuZone : public HouseholdTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuZone, PicksTheYearOfTheBand)
{
    const MenuCase& c = GetParam();
    start();
    clickAt(yearClick(1998));
    clickAt(c.click);
    BalancesView view = householdPage(c.shown);
    view.yearLit = c.lit;
    EXPECT_TRUE(showsPage(view));
}

INSTANTIATE_TEST_SUITE_P(Clicks, MenuZone,
                         ::testing::Values(MenuCase{"OnThePlot", {400, 150}, 1995, 1995},
                                           MenuCase{"LeftEdge", {335, 150}, 1995, 1995},
                                           MenuCase{"RightEdge", {499, 150}, 1995, 1995},
                                           MenuCase{"OnTheLabel", {470, 200}, 1997, 1997},
                                           MenuCase{"LeftOfTheZone", {334, 150}, 1998, 1998},
                                           MenuCase{"RightOfTheZone", {500, 150}, 1998, 1998},
                                           MenuCase{
                                               "AboveTheFirstBand", {400, 75}, std::nullopt, 1991},
                                           MenuCase{"AboveTheZone", {400, 74}, 1998, 1998},
                                           MenuCase{"FirstRowOf1991", {400, 76}, 1991, 1991},
                                           MenuCase{"LastRowOf1991", {400, 93}, 1991, 1991},
                                           MenuCase{"FirstRowOf1992", {400, 94}, 1992, 1992},
                                           MenuCase{"LastRowOfTheZone", {400, 268}, 2001, 2001},
                                           MenuCase{"BelowTheZone", {400, 269}, 1998, 1998}),
                         CaseName());

} // namespace
