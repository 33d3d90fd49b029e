// The link line of every page and its launch: the address the opener is given, the clicks that
// launch and those that do not, no redraw, no waiting, no child left behind.
#include "series_checks.h"

#include <vector>

namespace series {
namespace {

constexpr xdrive::milliseconds launchTimeout{10000};
const int pathX = 34 + 6 * static_cast<int>(book.size());

std::string launched(int tab) { return "[" + std::string(book) + std::string(pagePath(tab)) + "]"; }

void expectLinkLine(const xdrive::Picture& shot, int tab)
{
    auto base = xdrive::compareText(screen::server(), shot,
                                    {std::string(book), 34, 447, colour::yellow, colour::black});
    EXPECT_FALSE(base) << "the base: " << base->describe();
    // The path, and no " &" after it.
    auto path = xdrive::compareText(
        screen::server(), shot,
        {std::string(pagePath(tab)) + "  ", pathX, 447, colour::yellow, colour::black});
    EXPECT_FALSE(path) << "the page path: " << path->describe();
}

// No child of the viewer is left unreaped once the launches have ended and the viewer has had
// a few passes of its loop.
void expectNoZombie(screen::Session& s)
{
    ASSERT_TRUE(s.opener().waitFinished(s.viewerPid(), launchTimeout));
    s.settle();
    EXPECT_TRUE(screen::zombieChildren(s.viewerPid()).empty())
        << screen::zombieChildren(s.viewerPid()).size() << " unreaped children of the viewer";
}

struct PageLink {
    int tab;
    int x, y; // where the link is clicked
};

using LinkLine = SeriesTest;

// Each page shows its address in yellow, and a click on the line gives the opener exactly that
// address as one argument. Balances (the longest path) comes before Utilities (the shortest):
// nothing of the longer path is left in the later launch.
TEST_F(LinkLine, ShowsAndLaunchesEachPagesAddress)
{
    const std::vector<PageLink> pages{{0, 35, 438},  {4, 449, 447}, {1, 35, 447},  {2, 449, 438},
                                      {3, 240, 442}, {5, 100, 440}, {6, 400, 445}, {7, 36, 439}};
    for (const PageLink& page : pages) {
        SCOPED_TRACE(std::string(tabLabel(page.tab)) + " page, click at (" +
                     std::to_string(page.x) + ", " + std::to_string(page.y) + ")");
        xdrive::Picture shot = drawWindow(page.tab);
        expectLinkLine(shot, page.tab);
        const std::size_t before = opener().launches().size();
        xdrive::click(screen::server(), window(), page.x, page.y);
        ASSERT_TRUE(opener().waitFor(before + 1, viewerPid(), launchTimeout));
        std::vector<std::string> launches = opener().launches();
        ASSERT_EQ(launches.size(), before + 1);
        EXPECT_EQ(launches.back(), launched(page.tab));
    }
    expectNoZombie(*this);
}

TEST_F(LinkLine, TwoClicksLaunchTwiceAndLeaveNoChildBehind)
{
    drawWindow(2);
    const std::size_t before = opener().launches().size();
    xdrive::click(screen::server(), window(), 200, 442);
    xdrive::click(screen::server(), window(), 201, 443);
    ASSERT_TRUE(opener().waitFor(before + 2, viewerPid(), launchTimeout));
    std::vector<std::string> launches = opener().launches();
    ASSERT_EQ(launches.size(), before + 2);
    EXPECT_EQ(launches[before], launched(2));
    EXPECT_EQ(launches[before + 1], launched(2));
    expectNoZombie(*this);
}

// With item 1 as recorded shown and its series changed on disk, a link click leaves the window
// as it was: no redraw of the plot, nor of the whole page (which would bring back the defaults).
TEST_F(LinkLine, ClickRedrawsNothing)
{
    drawWindow(1);
    View view = View::fresh(1).picked(1);
    Canvas expected = page(view);
    clickTo(400, itemY(1), expected);
    view = view.options({true, false, false});
    expected = page(view);
    xdrive::Picture before = clickTo(100, 315, expected);
    expectPage(before, expected);

    change(folder(), std::string(item(1, 1).file));
    change(folder(), std::string(item(1, 0).file));
    const std::size_t launches = opener().launches().size();
    xdrive::click(screen::server(), window(), 240, 442);
    // Once the launch is recorded the click has been handled; then the window has settled.
    ASSERT_TRUE(opener().waitFor(launches + 1, viewerPid(), launchTimeout));
    xdrive::Picture after = settle();
    std::string changed = differences(before, after, wholeWindow);
    EXPECT_TRUE(changed.empty()) << changed;
}

struct Miss {
    int x, y;
    bool redrawsPlot; // in the page column: the plot is drawn again
};

// Clicks beside the link zone never launch: in the page column they redraw the plot, elsewhere
// they do nothing. A launch afterwards is the only one recorded.
TEST_F(LinkLine, ClicksBesideTheZoneDoNotLaunch)
{
    drawWindow(3);
    View view = View::fresh(3);
    Canvas expected = page(view);
    const std::size_t launches = opener().launches().size();
    const std::vector<Miss> misses{{34, 440, true},  {450, 440, false}, {300, 448, false},
                                   {200, 437, true}, {200, 448, true},  {449, 437, false},
                                   {449, 448, false}};
    for (const Miss& miss : misses) {
        SCOPED_TRACE("click at (" + std::to_string(miss.x) + ", " + std::to_string(miss.y) + ")");
        change(folder(), std::string(item(3, 0).file));
        if (miss.redrawsPlot) expected = page(view);
        expectPage(clickTo(miss.x, miss.y, expected), expected);
    }
    xdrive::click(screen::server(), window(), 35, 438);
    ASSERT_TRUE(opener().waitFor(launches + 1, viewerPid(), launchTimeout));
    std::vector<std::string> all = opener().launches();
    ASSERT_EQ(all.size(), launches + 1) << "a click beside the zone launched";
    EXPECT_EQ(all.back(), launched(3));
}

// While the opener has not ended, the viewer goes on: a tab switch is drawn.
TEST_F(LinkLine, LaunchDoesNotWaitForTheOpener)
{
    drawWindow(5);
    const std::size_t launches = opener().launches().size();
    opener().hold();
    xdrive::click(screen::server(), window(), 240, 442);
    ASSERT_TRUE(opener().waitRecorded(launches + 1, launchTimeout));
    expectPage(drawWindow(6), page(View::fresh(6)));
    EXPECT_FALSE(opener().running(viewerPid()).empty()) << "the opener was not held";
    opener().release();
    expectNoZombie(*this);
}

} // namespace
} // namespace series
