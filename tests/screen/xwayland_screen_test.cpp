// The viewer under XWayland: Debian's weston on its headless backend with Xwayland. The window
// is what it is under Xvfb, and the Balances page is what that server draws for the same
// requests. Only the zero-width sloped lines may differ from Xvfb's: the X protocol leaves
// their pixels to the server, and Xwayland breaks the ties otherwise. No input is sent: an
// Xwayland without a seat fails on XTEST.
#include "balances_page.h"
#include "session.h"
#include "weston.h"
#include "window_properties.h"

#include <memory>

using namespace screen;

namespace {

// A year whose traces climb and fall by many pixels a day, so that most of their segments are
// sloped lines.
Records slopingYear()
{
    Records year;
    for (int d = 0; d < daysIn(firstYear); ++d)
        year.push_back({150000 + 2100 * (d % 60), 190000 - 500 * d + 15000 * (d % 11)});
    return year;
}

class UnderXwayland : public ::testing::Test {
  protected:
    void SetUp() override
    {
        if (auto why = Weston::missing()) GTEST_SKIP() << "no XWayland test: " << *why;
        weston_ = std::make_unique<Weston>(runtime_.path());
        viewer_ = std::make_unique<Session>(SessionOptions().on(weston_->server()));
        viewer_->folder().writeYear(firstYear, year_);
        viewer_->start();
    }
    void TearDown() override
    {
        if (viewer_ && viewer_->started()) {
            EXPECT_TRUE(viewer_->viewerRunning()) << "the viewer ended by itself";
            viewer_->stop();
            EXPECT_EQ(viewer_->viewerErrors(), "") << "the viewer wrote to its standard error";
        }
        viewer_.reset();
        weston_.reset();
    }
    Display* dpy() { return weston_->server().display(); }

    const Records year_ = slopingYear();
    Folder runtime_;
    std::unique_ptr<Weston> weston_;
    std::unique_ptr<Session> viewer_;
};

TEST_F(UnderXwayland, WindowIs640By480WithItsClassAndTitle)
{
    Window root;
    int x, y;
    unsigned width, height, border, depth;
    ASSERT_TRUE(
        XGetGeometry(dpy(), viewer_->window(), &root, &x, &y, &width, &height, &border, &depth));
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 480u);
    auto hint = classHint(dpy(), viewer_->window());
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->instance, "hearthledger");
    EXPECT_EQ(hint->name, "Hearthledger");
    EXPECT_EQ(textProperty(dpy(), viewer_->window(), "WM_NAME", "STRING"),
              std::string(xdrive::viewerTitle));
    EXPECT_EQ(textProperty(dpy(), viewer_->window(), "_NET_WM_NAME", "UTF8_STRING"),
              std::string(xdrive::viewerTitle));
}

TEST_F(UnderXwayland, BalancesPageIsWhatThatServerDrawsAndXvfbsButForSlopedLines)
{
    const Expected page = balancesPage({.file = year_});
    const xdrive::Picture& shot = viewer_->shot();
    EXPECT_TRUE(samePixels(shot, drawnOn(weston_->server(), page), page))
        << "against the page drawn on the Xwayland server";
    // The page model leaves the sloped lines out; the texts are drawn on the program's Xvfb.
    EXPECT_TRUE(looksLike(server(), shot, page)) << "against the page as Xvfb draws it";
}

} // namespace
