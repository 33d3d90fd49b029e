// A held key on the Balances page, with the server's autorepeat on: the year moves while Down
// is held, and stops with the release instead of working off the repeats queued meanwhile; a
// close key pressed while it is held closes the window at once.
#include "household.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <optional>
#include <thread>

using namespace screen;

namespace {

constexpr xdrive::milliseconds hold{1500};
// A pass to take the last press queued before the release, the next pass to flush its
// drawing, and room for a loaded machine.
constexpr xdrive::milliseconds afterRelease{650};
constexpr xdrive::milliseconds watch{3000};
constexpr xdrive::milliseconds pollInterval{50};
// Working off the repeats of a 3 s hold, one a 200 ms pass, would take some 15 s; with them
// dropped the close key is taken within a pass or two.
constexpr xdrive::milliseconds longHold{3000};
constexpr xdrive::milliseconds closeWithin{3000};

class HeldKey : public HouseholdTest {
  protected:
    void SetUp() override
    {
        HouseholdTest::SetUp();
        Display* dpy = server().display();
        XKeyboardControl control{};
        control.auto_repeat_mode = AutoRepeatModeOn;
        XChangeKeyboardControl(dpy, KBAutoRepeatMode, &control);
        // The server's own defaults, said here: the first repeat after 660 ms, then 25 a second.
        ASSERT_TRUE(XkbSetAutoRepeatRate(dpy, XkbUseCoreKbd, 660, 40));
        ASSERT_EQ(server().syncErrors(), 0);
    }

    // The year whose page the shot shows, if any.
    std::optional<int> yearShown()
    {
        for (int year = firstYear; year <= lastYear; ++year)
            if (showsPage(householdPage(year))) return year;
        return std::nullopt;
    }
};

TEST_F(HeldKey, DownMovesWhileHeldAndStopsWithTheRelease)
{
    start();
    ASSERT_TRUE(showsPage(householdPage(firstYear)));
    xdrive::keyDown(server(), window(), XK_Down);
    std::this_thread::sleep_for(hold);
    xdrive::keyUp(server(), XK_Down);
    std::this_thread::sleep_for(afterRelease);

    const xdrive::Picture last = grab();
    xdrive::Deadline end(watch);
    while (!end.passed()) {
        std::this_thread::sleep_for(pollInterval);
        ASSERT_TRUE(grab() == last) << "the page still changes after the key was released";
    }
    ASSERT_TRUE(settle() == last);
    auto year = yearShown();
    ASSERT_TRUE(year) << "the picture is no year's page";
    // The first press and at least one repeat each took a step while the key was held.
    EXPECT_GE(*year, firstYear + 2) << "the held key did not repeat";
}

TEST_F(HeldKey, ACloseKeyPressedWhileDownIsHeldClosesAtOnce)
{
    start();
    xdrive::keyDown(server(), window(), XK_Down);
    std::this_thread::sleep_for(longHold);
    xdrive::pressKey(server(), window(), XK_q);
    xdrive::Deadline end(closeWithin);
    while (viewerRunning() && !end.passed()) std::this_thread::sleep_for(pollInterval);
    const bool closed = !viewerRunning();
    xdrive::keyUp(server(), XK_Down);
    ASSERT_TRUE(closed) << "the viewer was still working off the held key's repeats";
    auto status = waitExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->describe(), "exit status 0");
}

} // namespace
