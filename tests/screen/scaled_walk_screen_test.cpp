// At scale 2 and 3 a walk of clicks and keys leaves the 1x pictures of its steps enlarged: a
// click at window point (x, y) acts as the 1x click at (x div N, y div N), keys as at 1x.
#include "scaled.h"
#include "support/page_layout.h"

#include <X11/keysym.h>

#include <optional>

using namespace screen;

namespace {

// One step: a click at a 1x point (the session clicks the last pixel of its block) or a key,
// and what it leaves: a Balances year, or a series page.
struct Step {
    const char* name;
    std::optional<Point> click;
    KeySym key = NoSymbol;
    std::optional<int> year; // the Balances page of that year...
    bool corrected = true;
    series::View page{}; // ...or else this series page
};

constexpr Point tab(int t) { return {series::tabX(t), series::tabY}; }
constexpr Point item(int k) { return {400, series::itemY(k)}; }

const series::View income = series::View::fresh(1);
const series::View utilities = series::View::fresh(series::utilitiesTab);

const Step walk[] = {
    {"the year 1995 picked", yearClick(1995), NoSymbol, 1995},
    {"money as recorded", asRecorded, NoSymbol, 1995, false},
    {"Down: 1996", std::nullopt, XK_Down, 1996, false},
    {"2: inflation-corrected", std::nullopt, XK_2, 1996, true},
    {"Right: Income", std::nullopt, XK_Right, std::nullopt, true, income},
    {"item 3 picked", item(3), NoSymbol, std::nullopt, true, income.picked(3)},
    {"3: both", std::nullopt, XK_3, std::nullopt, true,
     income.picked(3).options({false, false, true})},
    {"Up: item 2", std::nullopt, XK_Up, std::nullopt, true,
     income.picked(2).options({false, false, true})},
    {"the Utilities tab", tab(series::utilitiesTab), NoSymbol, std::nullopt, true, utilities},
    {"gas picked", item(1), NoSymbol, std::nullopt, true, utilities.picked(1)},
    {"option 0", Point{100, series::optionY(0)}, NoSymbol, std::nullopt, true,
     utilities.picked(1).options({true, false, false})},
    {"Left: House", std::nullopt, XK_Left, std::nullopt, true, series::View::fresh(3)},
    {"the Balances tab", tab(series::balancesTab), NoSymbol, firstYear},
};

using ScaledWalk = ScaledTest;

TEST_P(ScaledWalk, EveryStepLeavesIts1xPictureEnlarged)
{
    for (const Step& step : walk) {
        SCOPED_TRACE(step.name);
        if (step.click)
            click(step.click->x, step.click->y, 1, Change::expected);
        else
            press(step.key, 0, Change::expected);
        if (step.year)
            EXPECT_TRUE(showsBalances(*step.year, step.corrected));
        else
            series::expectPage(shot(), page(step.page));
    }
    SCOPED_TRACE("an exposure");
    expose();
    EXPECT_TRUE(showsBalances(firstYear));
}

// Tab button i switches from x 35 + 73i: at scale N the block of x 34 + 73i, to its last
// pixel, does nothing, and the first pixel of the next block switches.
TEST_P(ScaledWalk, AClickActsAsThe1xClickOfItsBlock)
{
    const int n = GetParam();
    const int taxation = 2;
    xdrive::click(server(), window(), n * hl::test::tabs::left(taxation) + n - 1, n * series::tabY);
    settle();
    EXPECT_TRUE(showsBalances(firstYear));
    xdrive::click(server(), window(), n * hl::test::tabs::firstSwitching(taxation),
                  n * series::tabY + n - 1);
    series::expectPage(settle(), page(series::View::fresh(taxation)));
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledWalk, ::testing::Values(2, 3), scaleName);

} // namespace
