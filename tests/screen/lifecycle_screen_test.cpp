// The viewer's life: its window, the redraw after an exposure, the close request, and the
// message when there is no display.
#include "household.h"

using namespace screen;

namespace {

class Lifecycle : public HouseholdTest {
  protected:
    void pick_1995() { click_at(year_click(1995)); }
    const BalancesView first_page = household_page(first_year);
    const BalancesView page_1995 = household_page(1995);
};

TEST_F(Lifecycle, WindowIs640By480At10And10WithABorderOf1)
{
    start();
    Window root;
    int x, y;
    unsigned width, height, border, depth;
    ASSERT_TRUE(XGetGeometry(server().display(), window(), &root, &x, &y, &width, &height, &border,
                             &depth));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 480u);
    EXPECT_EQ(border, 1u);
}

TEST_F(Lifecycle, ExposureAfterPickingBringsBack1991InflationCorrected)
{
    start();
    pick_1995();
    click_at(as_recorded);
    ASSERT_TRUE(shows_page(household_page(1995, false)));
    expose();
    EXPECT_TRUE(shows_page(first_page));
}

TEST_F(Lifecycle, DrawingThePageTwiceGivesTheSamePicture)
{
    start();
    ASSERT_TRUE(shows_page(first_page));
    expose();
    EXPECT_TRUE(shows_page(first_page));
}

TEST_F(Lifecycle, CloseRequestEndsTheViewerWithStatus0)
{
    start();
    send(xdrive::close_request(server()));
    auto status = wait_exit();
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(status->exited) << status->describe();
    EXPECT_EQ(status->code, 0);
}

TEST_F(Lifecycle, CloseRequestFollowedAtOnceByAnExposureStillEnds)
{
    start();
    send(xdrive::close_request(server()));
    xdrive::expose(server(), window());
    auto status = wait_exit();
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(status->describe(), "exit status 0");
}

TEST_F(Lifecycle, CloseRequestFollowedAtOnceByAClickStillEnds)
{
    start();
    send(xdrive::close_request(server()));
    Point p = year_click(1995);
    xdrive::click(server(), window(), p.x, p.y);
    auto status = wait_exit();
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(status->describe(), "exit status 0");
}

// Client messages that are not the close request: the viewer goes on taking events.
struct MessageCase {
    const char* name;
    const char* type;
    const char* first_word; // an atom's name, or nullptr for 0
};

class OtherMessage : public Lifecycle, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(OtherMessage, IsIgnored)
{
    const MessageCase& c = GetParam();
    start();
    xdrive::WindowMessage message;
    message.type = xdrive::atom(server(), c.type);
    if (c.first_word) message.data[0] = static_cast<long>(xdrive::atom(server(), c.first_word));
    send(message);
    pick_1995();
    EXPECT_TRUE(shows_page(page_1995));
    EXPECT_TRUE(viewer_running());
    send(xdrive::close_request(server()));
    auto status = wait_exit();
    ASSERT_TRUE(status) << "still running after the close request";
    EXPECT_EQ(status->describe(), "exit status 0");
}

INSTANTIATE_TEST_SUITE_P(
    Messages, OtherMessage,
    ::testing::Values(MessageCase{"OtherTypeWithTheDeleteAtom", "HEARTHLEDGER_OTHER",
                                  "WM_DELETE_WINDOW"},
                      MessageCase{"ProtocolsWithTakeFocus", "WM_PROTOCOLS", "WM_TAKE_FOCUS"},
                      MessageCase{"ProtocolsWithZero", "WM_PROTOCOLS", nullptr}),
    CaseName());

TEST(NoDisplay, WritesTheMessageAndExitsWith1)
{
    Folder folder;
    xdrive::Viewer viewer({HL_VIEWER, folder.path().string(), nullptr, std::nullopt});
    auto status = viewer.wait_exit(xdrive::milliseconds(5000));
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(status->describe(), "exit status 1");
    EXPECT_EQ(viewer.errors(), "Cannot open display\n");
    EXPECT_EQ(viewer.output(), "");
}

} // namespace
