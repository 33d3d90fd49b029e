// At scale 2 and 3 the window is 640N by 480N, says so in its size hints, and shows every page
// as the 1x page with each pixel an N by N block.
#include "scaled.h"
#include "window_properties.h"

using namespace screen;

namespace {

using ScaledPages = ScaledTest;

TEST_P(ScaledPages, TheWindowAndItsHintsAreNTimes640By480)
{
    const int n = GetParam();
    EXPECT_TRUE(fixedAt(server().display(), window(), 640 * n, 480 * n));
}

TEST_P(ScaledPages, EveryPageIsThe1xPageEnlarged)
{
    expectEveryTab(balancesPage(householdPage(firstYear)));
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledPages, ::testing::Values(2, 3), scaleName);

// The largest scale, on a screen it fits with its place and border: the window, its hints and
// the first page.
using LargestScale = ScaledTest;
TEST_P(LargestScale, TheWindowAndItsHintsAreNTimes640By480)
{
    EXPECT_TRUE(fixedAt(server().display(), window(), 2560, 1920));
    EXPECT_TRUE(showsBalances(firstYear));
}
INSTANTIATE_TEST_SUITE_P(Scales, LargestScale, ::testing::Values(4), scaleName);

} // namespace
