// On a server without the RENDER extension the viewer draws at 1x whatever scale it was to
// take, and says why in one line on standard error; at 1x it says nothing.
#include "household.h"

#include <optional>
#include <string>
#include <vector>

using namespace screen;

namespace {

struct NoRenderCase {
    std::string name;
    std::optional<std::string> resources; // RESOURCE_MANAGER of the root window
    std::vector<std::string> arguments;
    bool saysWhy;
};

class NoRender : public ::testing::TestWithParam<NoRenderCase> {
  protected:
    void TearDown() override { setRootResources(std::nullopt); }
};

TEST_P(NoRender, DrawsAt1xAndSaysWhyWhenItWasToEnlarge)
{
    const NoRenderCase& c = GetParam();
    setRootResources(c.resources);
    Session session(SessionOptions().withArguments(c.arguments));
    session.folder().writeYear(firstYear, householdYear(firstYear));
    const xdrive::Picture& shot = session.start();
    EXPECT_EQ(session.scale(), 1);
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 480);
    EXPECT_TRUE(looksLike(server(), shot, balancesPage(householdPage(firstYear))));
    EXPECT_TRUE(session.viewerRunning());
    const std::string said = session.viewerErrors();
    session.stop();
    if (!c.saysWhy) {
        EXPECT_EQ(said, "");
        return;
    }
    EXPECT_EQ(said.rfind("hearthledger: ", 0), 0u) << said;
    EXPECT_NE(said.find("RENDER"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "not one line: " << said;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoRender,
    ::testing::Values(NoRenderCase{"ScaleTwo", std::nullopt, {"--scale", "2"}, true},
                      NoRenderCase{"Dpi192", "Xft.dpi:\t192\n", {}, true},
                      NoRenderCase{"ScaleOne", std::nullopt, {"--scale", "1"}, false},
                      NoRenderCase{"NoResources", std::nullopt, {}, false}),
    CaseName());

} // namespace
