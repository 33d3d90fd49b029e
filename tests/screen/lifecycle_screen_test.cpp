// The viewer's life: its window, the redraw after an exposure, the close request, and the
// message when there is no display.
#include "household.h"

using namespace screen;

namespace {

// Runs the viewer on the household's files, drives it with X events, and checks either the picture
// it leaves or the way its process ends. Expected pictures are modelled from the same files. Tests
// that close the viewer wait for its exit status, and no status means it is still running. The
// display test stands outside the fixture, since its viewer gets no server.
class Lifecycle : public HouseholdTest {
  protected:
    void pick1995() { clickAt(yearClick(1995)); }
    const BalancesView firstPage = householdPage(firstYear);
    const BalancesView page1995 = householdPage(1995);
};

TEST_F(Lifecycle, WindowIs640By480At10And10WithABorderOf1)
{
    start();
    Window root;
    int x, y;
    unsigned width, height, border, depth;
    ASSERT_TRUE(XGetGeometry(server().display(), window(), &root, &x, &y, &width, &height, &border,
                             &depth));
    // The position is that of the border's outer corner, while width and height leave the border
    // out: on the screen the window takes 642 by 482 pixels.
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 480u);
    EXPECT_EQ(border, 1u);
}

TEST_F(Lifecycle, ExposureAfterPickingBringsBack1991InflationCorrected)
{
    start();
    pick1995();
    // Year and view mode must both differ from the defaults, or the exposure would have nothing to
    // bring back.
    clickAt(asRecorded);
    ASSERT_TRUE(showsPage(householdPage(1995, false)));
    expose();
    EXPECT_TRUE(showsPage(firstPage));
}

TEST_F(Lifecycle, DrawingThePageTwiceGivesTheSamePicture)
{
    start();
    ASSERT_TRUE(showsPage(firstPage));
    expose();
    EXPECT_TRUE(showsPage(firstPage));
}

TEST_F(Lifecycle, CloseRequestEndsTheViewerWithStatus0)
{
    start();
    send(xdrive::closeRequest(server()));
    auto status = waitExit();
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(status->exited) << status->describe();
    EXPECT_EQ(status->code, 0);
}

TEST_F(Lifecycle, CloseRequestFollowedAtOnceByAnExposureStillEnds)
{
    start();
    send(xdrive::closeRequest(server()));
    xdrive::expose(server(), window());
    auto status = waitExit();
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(status->describe(), "exit status 0");
}

TEST_F(Lifecycle, CloseRequestFollowedAtOnceByAClickStillEnds)
{
    start();
    send(xdrive::closeRequest(server()));
    Point p = yearClick(1995);
    xdrive::click(server(), window(), p.x, p.y);
    auto status = waitExit();
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(status->describe(), "exit status 0");
}

// Client messages that are not the close request: the viewer goes on taking events.
struct MessageCase {
    const char* name;
    const char* type;
    const char* firstWord; // an atom's name, or nullptr for 0
};

class OtherMessage : public Lifecycle, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(OtherMessage, IsIgnored)
{
    const MessageCase& c = GetParam();
    start();
    xdrive::WindowMessage message;
    message.type = xdrive::atom(server(), c.type);
    // A WM_PROTOCOLS message names its protocol in the first word of its data.
    if (c.firstWord) message.data[0] = static_cast<long>(xdrive::atom(server(), c.firstWord));
    send(message);
    // The click shows that the message neither ended nor blocked the viewer, and the close request
    // below that the real one still works.
    pick1995();
    EXPECT_TRUE(showsPage(page1995));
    EXPECT_TRUE(viewerRunning());
    send(xdrive::closeRequest(server()));
    auto status = waitExit();
    ASSERT_TRUE(status) << "still running after the close request";
    EXPECT_EQ(status->describe(), "exit status 0");
}

// Each case is wrong in just one part of a close request, the type or the first word, so a viewer
// that checks only the other part fails.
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
    auto status = viewer.waitExit(xdrive::milliseconds(5000));
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(status->describe(), "exit status 1");
    EXPECT_EQ(viewer.errors(), "Cannot open display\n");
    EXPECT_EQ(viewer.output(), "");
}

} // namespace
