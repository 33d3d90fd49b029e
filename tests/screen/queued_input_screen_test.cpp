// Events queued together on the Balances page: quick taps of a key are a step each, and
// exposures queued together are one whole-window redraw, counted by recording the viewer's
// requests with the server's RECORD extension (the clear of the whole window that starts it).
#include "household.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

#include <X11/Xproto.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

using namespace screen;

namespace {

// The viewer's fills of the whole window, as the server takes its requests.
class WholeWindowFills {
  public:
    WholeWindowFills(xdrive::Server& server, Window viewer) : server_(server), viewer_(viewer)
    {
        int major = 0, minor = 0;
        if (!XRecordQueryVersion(server.display(), &major, &minor)) return;
        data_ = XOpenDisplay(server.name().c_str());
        if (!data_) return;
        std::unique_ptr<XRecordRange, int (*)(void*)> range(XRecordAllocRange(), XFree);
        range->core_requests.first = X_PolyFillRectangle;
        range->core_requests.last = X_PolyFillRectangle;
        XRecordRange* ranges[] = {range.get()};
        XRecordClientSpec client = viewer; // the client that made the window
        context_ = XRecordCreateContext(server.display(), 0, &client, 1, ranges, 1);
        XSync(server.display(), False);
        if (context_ &&
            !XRecordEnableContextAsync(data_, context_, take, reinterpret_cast<XPointer>(this)))
            context_ = 0;
    }
    ~WholeWindowFills()
    {
        if (context_) {
            XRecordDisableContext(server_.display(), context_);
            XRecordFreeContext(server_.display(), context_);
            XSync(server_.display(), False);
        }
        if (data_) XCloseDisplay(data_);
    }
    [[nodiscard]] bool recording() const { return context_ != 0; }

    // The fills recorded so far, once the server has sent them.
    int count()
    {
        XSync(server_.display(), False);
        XRecordProcessReplies(data_);
        return fills_;
    }

  private:
    static void take(XPointer self, XRecordInterceptData* data)
    {
        auto& me = *reinterpret_cast<WholeWindowFills*>(self);
        if (data->category == XRecordFromClient && data->data_len * 4 >= sz_xPolyFillRectangleReq) {
            const auto* request = reinterpret_cast<const xPolyFillRectangleReq*>(data->data);
            const auto* rects = reinterpret_cast<const xRectangle*>(request + 1);
            const std::size_t count =
                (data->data_len * 4 - sz_xPolyFillRectangleReq) / sizeof(xRectangle);
            for (std::size_t i = 0; request->drawable == me.viewer_ && i < count; ++i)
                if (rects[i].x == 0 && rects[i].y == 0 && rects[i].width == xdrive::windowWidth &&
                    rects[i].height == xdrive::windowHeight)
                    ++me.fills_;
        }
        XRecordFreeData(data);
    }

    xdrive::Server& server_;
    Window viewer_;
    Display* data_ = nullptr;
    XRecordContext context_ = 0;
    int fills_ = 0;
};

// The state letter of the process in /proc ('T' once it is stopped).
char stateOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

// The viewer held still while a sequence is queued: it takes none of it before the whole is
// there, whatever the machine's load, and then finds it all at its next pass.
class Paused {
  public:
    explicit Paused(pid_t pid) : pid_(pid)
    {
        ::kill(pid_, SIGSTOP);
        for (int tries = 0; stateOf(pid_) != 'T' && tries < 2000; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Paused() { ::kill(pid_, SIGCONT); }
    Paused(const Paused&) = delete;
    Paused& operator=(const Paused&) = delete;

  private:
    pid_t pid_;
};

class QueuedInput : public HouseholdTest {};

TEST_F(QueuedInput, EveryQuickTapIsAStep)
{
    start();
    for (int tap = 0; tap < 4; ++tap) xdrive::pressKey(server(), window(), XK_Down);
    settle();
    EXPECT_TRUE(showsPage(householdPage(firstYear + 4)));
}

// What is queued in one go, from the first year's page drawn in full.
struct QueueCase {
    const char* name;
    const char* events; // 'e' an exposure of the whole window, 'd' a tap of Down
    int redraws;        // whole-window redraws it makes
    int yearShown;      // the year on screen at the end
};

class QueuedExposures : public QueuedInput, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(QueuedExposures, AreOneRedrawUntilAPress)
{
    const QueueCase& c = GetParam();
    start();
    WholeWindowFills fills(server(), window());
    if (!fills.recording()) GTEST_SKIP() << "the private server has no RECORD extension";
    // All queued while the viewer is held still, so that it finds them all at its next pass;
    // each step is synced, so that the server delivers the fake keys (its input queue) before
    // the exposure that follows them, in the order written.
    Display* dpy = server().display();
    const KeyCode down = XKeysymToKeycode(dpy, XK_Down);
    XSetInputFocus(dpy, window(), RevertToPointerRoot, CurrentTime);
    {
        const Paused still(viewerPid());
        for (const char* e = c.events; *e; ++e) {
            if (*e == 'e') XClearArea(dpy, window(), 0, 0, 0, 0, True);
            if (*e == 'd') {
                XTestFakeKeyEvent(dpy, down, True, CurrentTime);
                XTestFakeKeyEvent(dpy, down, False, CurrentTime);
            }
            XSync(dpy, False);
        }
        ASSERT_EQ(server().syncErrors(), 0);
    }
    settle();
    EXPECT_EQ(fills.count(), c.redraws);
    EXPECT_TRUE(showsPage(householdPage(c.yearShown)));
}

INSTANTIATE_TEST_SUITE_P(Queues, QueuedExposures,
                         ::testing::Values(QueueCase{"SixExposures", "eeeeee", 1, firstYear},
                                           QueueCase{"ExposuresThenATap", "eeed", 1, firstYear + 1},
                                           QueueCase{"ATapBetweenExposures", "eedee", 2, firstYear},
                                           QueueCase{"TapsBetweenExposures", "edede", 3,
                                                     firstYear}),
                         CaseName());

} // namespace
