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
    bool says_why;
};

class NoRender : public ::testing::TestWithParam<NoRenderCase> {
  protected:
    void TearDown() override { set_root_resources(std::nullopt); }
};

TEST_P(NoRender, DrawsAt1xAndSaysWhyWhenItWasToEnlarge)
{
    const NoRenderCase& c = GetParam();
    set_root_resources(c.resources);
    Session session(SessionOptions().with_arguments(c.arguments));
    session.folder().write_year(first_year, household_year(first_year));
    const xdrive::Picture& shot = session.start();
    EXPECT_EQ(session.scale(), 1);
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 480);
    EXPECT_TRUE(looks_like(server(), shot, balances_page(household_page(first_year))));
    EXPECT_TRUE(session.viewer_running());
    const std::string said = session.viewer_errors();
    session.stop();
    if (!c.says_why) {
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
