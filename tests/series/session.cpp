// Starting, reviving and driving the viewer; comparing its window with the expected page.
#include "session.h"

#include "layout.h"

#include <cstdio>

namespace series {
namespace {

// The longest wait for a click to show. When it runs out the last picture is returned, so a viewer
// that ignores a click gives a failed comparison, not a hang.
constexpr xdrive::milliseconds change_timeout{8000};

// Keeps printable ASCII and escapes every other byte, so that 0xA3 reads \xA3 in a failure
// message.
std::string printable(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

std::unique_ptr<Session>& current()
{
    static std::unique_ptr<Session> s;
    return s;
}

// Ends the session while GoogleTest is still running, not during static destruction.
struct SessionEnd : ::testing::Environment {
    void TearDown() override { current().reset(); }
};
// GoogleTest owns the registered environment and deletes it, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const session_end =
    ::testing::AddGlobalTestEnvironment(new SessionEnd);

} // namespace

Session::Session() { start(); }

void Session::start()
{
    // Destroyed first, because the assignment below would build the new viewer before it let go of
    // the old one.
    viewer_.reset();
    viewer_ = std::make_unique<xdrive::Viewer>(
        xdrive::Launch{HL_VIEWER, folder_.path().string(), &server_, opener_.path()});
    window_ = xdrive::wait_for_window(server_);
    xdrive::settle(server_, window_);
    // show_tab relies on this to know whether a click on the balances tab will change the window.
    tab_ = balances_tab;
}

void Session::revive()
{
    if (!viewer_->running()) start();
}

// The picture to compare with is taken before the action, or a quick redraw would be missed.
// Without an expected change, one settled picture is enough.
xdrive::Picture Session::after(const std::function<void()>& action, bool change)
{
    xdrive::Picture before = grab();
    action();
    xdrive::Deadline deadline(change_timeout);
    for (;;) {
        xdrive::Picture now = xdrive::settle(server_, window_);
        if (!change || now != before || deadline.passed()) return now;
    }
}

// A click that should leave the window as it is must not wait for a change, or it would use up the
// whole timeout. Without an expected page there is no wait either.
xdrive::Picture Session::click(int x, int y, const Canvas* expected)
{
    const bool change = expected && !differences(*expected, grab()).empty();
    return after([&] { xdrive::click(server_, window_, x, y); }, change);
}

xdrive::Picture Session::show_tab(int tab)
{
    xdrive::Picture shot;
    if (tab == balances_tab) { // that page is not modelled here
        shot = after([&] { xdrive::click(server_, window_, tab_x(tab), tab_y); }, tab_ != tab);
    } else {
        Canvas expected = page(View::fresh(tab));
        shot = click(tab_x(tab), tab_y, &expected);
    }
    tab_ = tab;
    return shot;
}

Session& session()
{
    if (!current()) current() = std::make_unique<Session>();
    return *current();
}

void expect_page(const xdrive::Picture& shot, const Canvas& expected)
{
    std::string diff = differences(expected, shot);
    EXPECT_TRUE(diff.empty()) << diff;
    for (const xdrive::Text& text : expected.texts()) {
        auto mismatch = xdrive::compare_text(session().server(), shot, text);
        EXPECT_FALSE(mismatch) << "text \"" << printable(text.bytes) << "\" at (" << text.x << ", "
                               << text.baseline << "): " << mismatch->describe();
    }
}

void expect_probes(const xdrive::Picture& shot, const std::vector<Probe>& probes)
{
    for (const Probe& p : probes)
        EXPECT_EQ(shot.at(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
}

// The area's edges are inclusive. The first hit ends the search, so a whole stray trace gives one
// failure.
void expect_absent(const xdrive::Picture& shot, const Area& area,
                   const std::vector<std::uint32_t>& colours, const std::string& what)
{
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x)
            for (std::uint32_t rgb : colours)
                if (shot.at(x, y) == rgb) {
                    ADD_FAILURE() << what << " at (" << x << ", " << y << ")";
                    return;
                }
}

void ScreenTest::SetUp()
{
    session().revive();
    session().folder().reset();
}

// A sanitizer can report an error and let the viewer run on, so its output is searched even when
// it is alive.
void ScreenTest::TearDown()
{
    Session& s = session();
    EXPECT_TRUE(s.viewer_running()) << "the viewer has ended:\n" << s.viewer_errors();
    std::string errors = s.viewer_errors();
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
}

} // namespace series
