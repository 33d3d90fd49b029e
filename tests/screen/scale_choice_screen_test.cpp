// The scale the viewer takes: --scale N, else round(Xft.dpi / 96) from the resources on the
// root window (1 without them), lowered until the 640N by 480N window fits the screen. The
// program's server is 1940 by 1460: 3x fits it, 4x does not.
#include "household.h"
#include "window_properties.h"

#include <optional>
#include <string>
#include <vector>

using namespace screen;

namespace {

struct ChoiceCase {
    std::string name;
    std::optional<std::string> resources; // RESOURCE_MANAGER of the root window
    std::vector<std::string> arguments;
    int scale;
};

class ScaleChoice : public ScreenTest, public ::testing::WithParamInterface<ChoiceCase> {
  protected:
    ScaleChoice() : ScreenTest(SessionOptions().withArguments(GetParam().arguments)) {}
    void SetUp() override
    {
        setRootResources(GetParam().resources);
        folder().writeYear(firstYear, householdYear(firstYear));
    }
    void TearDown() override
    {
        setRootResources(std::nullopt);
        ScreenTest::TearDown();
    }
};

TEST_P(ScaleChoice, GivesTheWindowAndHintsOfTheScale)
{
    start();
    const int n = GetParam().scale;
    EXPECT_EQ(scale(), n);
    EXPECT_TRUE(fixedAt(server().display(), window(), 640 * n, 480 * n));
    EXPECT_TRUE(looksLike(server(), shot(), balancesPage(householdPage(firstYear))));
}

// What xrdb leaves on the root window, with Xft.dpi among other resources.
std::string withDpi(const std::string& dpi)
{
    return "Xft.antialias:\t1\nXft.dpi:\t" + dpi + "\nXft.hinting:\t1\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleChoice,
    ::testing::Values(ChoiceCase{"NoResources", std::nullopt, {}, 1},
                      ChoiceCase{"ResourcesWithoutXftDpi", "Xft.antialias:\t1\n", {}, 1},
                      ChoiceCase{"Dpi96", withDpi("96"), {}, 1},
                      ChoiceCase{"Dpi144RoundsUp", withDpi("144"), {}, 2},
                      ChoiceCase{"Dpi192", withDpi("192"), {}, 2},
                      ChoiceCase{"Dpi288", withDpi("288"), {}, 3},
                      ChoiceCase{"Dpi480IsLoweredToFit", withDpi("480"), {}, 3},
                      ChoiceCase{"ScaleOneOverDpi192", withDpi("192"), {"--scale", "1"}, 1},
                      ChoiceCase{"ScaleTwoOverDpi96", withDpi("96"), {"--scale", "2"}, 2},
                      ChoiceCase{"ScaleFourIsLoweredToFit", std::nullopt, {"--scale", "4"}, 3}),
    CaseName());

} // namespace
