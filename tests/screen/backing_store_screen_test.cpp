// The window covered by another and uncovered: on a server that keeps covered windows' pixels
// (Xvfb +bs) the year and view mode picked stay, as no exposure comes; on one that keeps
// nothing (Xvfb -bs) the exposure draws the page from scratch, with its defaults.
#include "household.h"

using namespace screen;

namespace {

using BackingStore = xdrive::ServerSetup::BackingStore;

struct CoverCase {
    const char* name;
    BackingStore backingStore;
    bool pickKept; // the page picked is still shown once the window is uncovered
};

class Covered : public ::testing::TestWithParam<CoverCase> {
  protected:
    Covered()
        : server_(xdrive::ServerSetup{.backingStore = GetParam().backingStore}),
          session_(SessionOptions().on(server_))
    {
        for (int year = firstYear; year <= lastYear; ++year)
            session_.folder().writeYear(year, householdYear(year));
    }

    void TearDown() override
    {
        if (!session_.started()) return;
        EXPECT_TRUE(session_.viewerRunning()) << "the viewer ended by itself";
        session_.stop();
        EXPECT_EQ(session_.viewerErrors(), "");
    }

    // A window of another client over the whole of the viewer's, mapped and then unmapped.
    void coverAndUncover()
    {
        Display* dpy = server_.display();
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = 0xFF00FF;
        const Window cover =
            XCreateWindow(dpy, server_.root(), 0, 0, xdrive::windowWidth + 40,
                          xdrive::windowHeight + 40, 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(dpy, cover);
        ASSERT_EQ(server_.syncErrors(), 0);
        XUnmapWindow(dpy, cover);
        XDestroyWindow(dpy, cover);
        ASSERT_EQ(server_.syncErrors(), 0);
    }

    ::testing::AssertionResult showsPage(const BalancesView& view)
    {
        return looksLike(server_, session_.shot(), balancesPage(view));
    }

    xdrive::Server server_;
    Session session_;
};

TEST_P(Covered, UncoveredShowsThePickWhereTheServerKeptIt)
{
    session_.start();
    const Point year = yearClick(1995);
    session_.click(year.x, year.y);
    session_.click(asRecorded.x, asRecorded.y);
    const BalancesView picked = householdPage(1995, false);
    ASSERT_TRUE(showsPage(picked));

    coverAndUncover();
    session_.settle();
    EXPECT_TRUE(showsPage(GetParam().pickKept ? picked : householdPage(firstYear)));
}

INSTANTIATE_TEST_SUITE_P(Servers, Covered,
                         ::testing::Values(CoverCase{"KeepingPixels", BackingStore::offered, true},
                                           CoverCase{"KeepingNothing", BackingStore::none, false}),
                         CaseName());

} // namespace
