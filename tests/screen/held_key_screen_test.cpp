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
constexpr xdrive::milliseconds after_release{650};
constexpr xdrive::milliseconds watch{3000};
constexpr xdrive::milliseconds poll_interval{50};
// Working off the repeats of a 3 s hold, one a 200 ms pass, would take some 15 s; with them
// dropped the close key is taken within a pass or two.
constexpr xdrive::milliseconds long_hold{3000};
constexpr xdrive::milliseconds close_within{3000};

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
        ASSERT_EQ(server().sync_errors(), 0);
    }

    // The year whose page the shot shows, if any.
    std::optional<int> year_shown()
    {
        for (int year = first_year; year <= last_year; ++year)
            if (shows_page(household_page(year))) return year;
        return std::nullopt;
    }
};

TEST_F(HeldKey, DownMovesWhileHeldAndStopsWithTheRelease)
{
    start();
    ASSERT_TRUE(shows_page(household_page(first_year)));
    xdrive::key_down(server(), window(), XK_Down);
    std::this_thread::sleep_for(hold);
    xdrive::key_up(server(), XK_Down);
    std::this_thread::sleep_for(after_release);

    const xdrive::Picture last = grab();
    xdrive::Deadline end(watch);
    while (!end.passed()) {
        std::this_thread::sleep_for(poll_interval);
        ASSERT_TRUE(grab() == last) << "the page still changes after the key was released";
    }
    ASSERT_TRUE(settle() == last);
    auto year = year_shown();
    ASSERT_TRUE(year) << "the picture is no year's page";
    // The first press and at least one repeat each took a step while the key was held.
    EXPECT_GE(*year, first_year + 2) << "the held key did not repeat";
}

TEST_F(HeldKey, ACloseKeyPressedWhileDownIsHeldClosesAtOnce)
{
    start();
    xdrive::key_down(server(), window(), XK_Down);
    std::this_thread::sleep_for(long_hold);
    xdrive::press_key(server(), window(), XK_q);
    xdrive::Deadline end(close_within);
    while (viewer_running() && !end.passed()) std::this_thread::sleep_for(poll_interval);
    const bool closed = !viewer_running();
    xdrive::key_up(server(), XK_Down);
    ASSERT_TRUE(closed) << "the viewer was still working off the held key's repeats";
    auto status = wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->describe(), "exit status 0");
}

} // namespace
