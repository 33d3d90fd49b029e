// Other clients and processes that would end the viewer or keep it from closing: a drag source
// whose window is gone when the viewer answers it, or was never there, and another process
// holding the folder's set lock. The viewer goes on, says at most one line of a drag it ended,
// and answers the close request.
#include "household.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

using namespace screen;

namespace {

// A client of the hostile kind: a connection of its own, sending XDND messages to the viewer's
// window as a source would, from a window it may destroy, or one that does not exist.
class HostileSource {
  public:
    HostileSource(xdrive::Server& server, Window target)
        : display_(XOpenDisplay(server.name().c_str())), target_(target)
    {
        if (!display_) throw xdrive::Failure("the hostile client cannot connect");
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XSync(display_, False);
    }
    ~HostileSource()
    {
        if (display_) XCloseDisplay(display_);
    }
    HostileSource(const HostileSource&) = delete;
    HostileSource& operator=(const HostileSource&) = delete;

    [[nodiscard]] Window window() const { return window_; }
    // A window id of this client that names no window.
    [[nodiscard]] Window nowhere() const { return window_ + 1000; }

    // XdndEnter from the window, text/uri-list in the message or, with typeList, its bit set
    // and the list left to XdndTypeList.
    void enter(Window from, bool typeList)
    {
        const long uriList = static_cast<long>(atom("text/uri-list"));
        send("XdndEnter", from, (5L << 24) | (typeList ? 1 : 0), typeList ? 0 : uriList, 0, 0);
    }
    void position(Window from)
    {
        send("XdndPosition", from, 0, (100L << 16) | 100, CurrentTime,
             static_cast<long>(atom("XdndActionCopy")));
    }
    void drop(Window from) { send("XdndDrop", from, 0, CurrentTime, 0, 0); }
    void destroyWindow()
    {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
    }
    // The client quits: its window goes with its connection.
    void quit()
    {
        XCloseDisplay(display_);
        display_ = nullptr;
    }

  private:
    Atom atom(const char* name) const { return XInternAtom(display_, name, False); }
    void send(const char* type, Window from, long l1, long l2, long l3, long l4)
    {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = target_;
        ev.xclient.message_type = atom(type);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = static_cast<long>(from);
        ev.xclient.data.l[1] = l1;
        ev.xclient.data.l[2] = l2;
        ev.xclient.data.l[3] = l3;
        ev.xclient.data.l[4] = l4;
        XSendEvent(display_, target_, False, NoEventMask, &ev);
        XSync(display_, False);
    }

    Display* display_;
    Window target_;
    Window window_ = None;
};

// The viewer's standard error: nothing, or one line about a drag it ended.
::testing::AssertionResult atMostOneDragLine(const std::string& errors)
{
    std::istringstream lines(errors);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        if (line.rfind("hearthledger: the drag from window 0x", 0) != 0)
            return ::testing::AssertionFailure() << "a line not about a drag: " << line;
    }
    if (count > 1) return ::testing::AssertionFailure() << count << " lines: " << errors;
    return ::testing::AssertionSuccess();
}

class Hostile : public HouseholdTest {
  protected:
    void TearDown() override
    {
        if (started() && !exitAwaited()) stop();
    }

    // The viewer still takes a click, and ends with status 0 on the close request.
    void expectStillServing()
    {
        ASSERT_TRUE(viewerRunning()) << "the viewer ended: " << viewerErrors();
        clickAt(yearClick(1995));
        EXPECT_TRUE(showsPage(householdPage(1995)));
        send(xdrive::closeRequest(server()));
        auto status = waitExit();
        ASSERT_TRUE(status) << "still running after the close request";
        EXPECT_EQ(status->describe(), "exit status 0") << viewerErrors();
    }
};

struct DragCase {
    const char* name;
    void (*act)(HostileSource& source);
};

class HostileDrag : public Hostile, public ::testing::WithParamInterface<DragCase> {};

TEST_P(HostileDrag, EndsTheDragAlone)
{
    start();
    HostileSource source(server(), window());
    GetParam().act(source);
    settle();
    expectStillServing();
    EXPECT_TRUE(atMostOneDragLine(viewerErrors()));
}

INSTANTIATE_TEST_SUITE_P(Sources, HostileDrag,
                         ::testing::Values(DragCase{"QuitsRightAfterTheDrop",
                                                    [](HostileSource& s) {
                                                        s.enter(s.window(), false);
                                                        s.position(s.window());
                                                        s.drop(s.window());
                                                        s.quit();
                                                    }},
                                           DragCase{"DestroyedMidDrag",
                                                    [](HostileSource& s) {
                                                        s.enter(s.window(), false);
                                                        s.position(s.window());
                                                        s.destroyWindow();
                                                        s.position(s.window());
                                                        s.position(s.window());
                                                    }},
                                           DragCase{"EnterFromNoWindowWithATypeList",
                                                    [](HostileSource& s) {
                                                        s.enter(s.nowhere(), true);
                                                        s.position(s.nowhere());
                                                    }},
                                           DragCase{"PositionsFromNoWindow",
                                                    [](HostileSource& s) {
                                                        s.enter(s.nowhere(), false);
                                                        s.position(s.nowhere());
                                                        s.drop(s.nowhere());
                                                    }}),
                         CaseName());

// Another client sends twenty taps of Down (a press and a release each) in one go: of the
// events other clients send, a pass reads a bounded few, so far from every tap is taken, and
// the year moves by a few steps, not by twenty (which would show 2000, eleven years round).
TEST_F(Hostile, SentTapsBeyondTheBoundAreDropped)
{
    start();
    Display* dpy = server().display();
    const KeyCode down = XKeysymToKeycode(dpy, XK_Down);
    for (int tap = 0; tap < 20; ++tap)
        for (int type : {KeyPress, KeyRelease}) {
            XEvent ev{};
            ev.xkey.type = type;
            ev.xkey.window = window();
            ev.xkey.root = server().root();
            ev.xkey.time = CurrentTime;
            ev.xkey.keycode = down;
            ev.xkey.same_screen = True;
            XSendEvent(dpy, window(), False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &ev);
        }
    ASSERT_EQ(server().syncErrors(), 0);
    settle();
    int shown = 0;
    for (int year = firstYear; year <= lastYear; ++year)
        if (showsPage(householdPage(year))) shown = year;
    EXPECT_GT(shown, firstYear) << "no sent tap was taken";
    EXPECT_LT(shown, 2000) << "the taps were not bounded";
    send(xdrive::closeRequest(server()));
    auto status = waitExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->describe(), "exit status 0");
    EXPECT_EQ(viewerErrors(), "");
}

// Another process holds the folder's set lock exclusively (as anyone who can open it may):
// the close request is answered all the same, with or without a click queued before it.
struct LockCase {
    const char* name;
    bool clickFirst;
};

class HeldSetLock : public Hostile, public ::testing::WithParamInterface<LockCase> {};

TEST_P(HeldSetLock, KeepsNoCloseRequestWaiting)
{
    start();
    const std::string lockPath = (workdir() / ".hearthledger-set.lock").string();
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    if (GetParam().clickFirst) {
        const Point p = yearClick(1995);
        xdrive::click(server(), window(), p.x, p.y);
    }
    send(xdrive::closeRequest(server()));
    auto status = waitExit();
    ::close(lock);
    ASSERT_TRUE(status) << "still running after the close request while the lock is held";
    EXPECT_EQ(status->describe(), "exit status 0");
    EXPECT_EQ(viewerErrors(), "");
}

INSTANTIATE_TEST_SUITE_P(Queues, HeldSetLock,
                         ::testing::Values(LockCase{"CloseRequestAlone", false},
                                           LockCase{"ClickThenCloseRequest", true}),
                         CaseName());

} // namespace
