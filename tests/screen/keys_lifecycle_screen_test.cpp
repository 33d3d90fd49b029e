// The keys that close and the keys that do nothing, pressed with XTEST: q, Escape and Ctrl+Q end
// the viewer with status 0, as the window manager's close request does; other keys and chords
// leave the picture as it is. And under a real window manager, Debian's openbox: the manager
// gives the new window the input focus, and a key typed then, with no focus set by the test,
// reaches the viewer.
#include "household.h"
#include "openbox.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <thread>

using namespace screen;

namespace {

struct CloseCase {
    const char* name;
    KeySym key;
    unsigned modifiers;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class CloseKey : public HouseholdTest, public ::testing::WithParamInterface<CloseCase> {};

// As the window manager's close request: the viewer ends at the next pass that finds the queue
// empty. The key is pressed without waiting for the window to settle, since it goes.
TEST_P(CloseKey, EndsTheViewerWithStatus0)
{
    start();
    xdrive::pressKey(server(), window(), GetParam().key, GetParam().modifiers);
    auto status = waitExit();
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(status->describe(), "exit status 0");
}

INSTANTIATE_TEST_SUITE_P(Keys, CloseKey,
                         ::testing::Values(CloseCase{"Q", XK_q, 0},
                                           CloseCase{"Escape", XK_Escape, 0},
                                           CloseCase{"CtrlQ", XK_q, ControlMask}),
                         CaseName());

class OtherKeys : public HouseholdTest {};

// After 1995 has been picked as recorded, none of these changes the page, and the viewer runs on.
TEST_F(OtherKeys, AndChordsDoNothing)
{
    struct Key {
        KeySym sym;
        unsigned modifiers;
    };
    const Key keys[] = {{XK_3, 0},
                        {XK_a, 0},
                        {XK_Return, 0},
                        {XK_KP_End, 0},
                        {XK_exclam, ShiftMask},
                        {XK_Right, ControlMask},
                        {XK_1, Mod1Mask},
                        {XK_q, Mod1Mask},
                        {XK_Escape, ControlMask}};
    start();
    clickAt(yearClick(1995));
    clickAt(asRecorded);
    ASSERT_TRUE(showsPage(householdPage(1995, false)));
    for (const Key& k : keys) {
        SCOPED_TRACE("keysym " + std::to_string(k.sym) + ", modifiers " +
                     std::to_string(k.modifiers));
        press(k.sym, k.modifiers);
        EXPECT_TRUE(showsPage(householdPage(1995, false)));
        ASSERT_TRUE(viewerRunning());
    }
}

class KeysUnderOpenbox : public UnderOpenbox {
  protected:
    // Waits until the manager has put the input focus on the viewer's window.
    bool waitForFocus()
    {
        xdrive::Deadline deadline(xdrive::milliseconds(10000));
        while (!deadline.passed()) {
            Window focus = None;
            int revert = 0;
            XGetInputFocus(server().display(), &focus, &revert);
            if (focus == client_) return true;
            std::this_thread::sleep_for(xdrive::milliseconds(50));
        }
        return false;
    }
};

TEST_F(KeysUnderOpenbox, QTypedIntoTheFocusedWindowEndsTheViewer)
{
    ASSERT_TRUE(waitForFocus()) << "openbox did not focus the viewer's window";
    Display* dpy = server().display();
    const KeyCode q = XKeysymToKeycode(dpy, XK_q);
    ASSERT_NE(q, 0);
    XTestFakeKeyEvent(dpy, q, True, CurrentTime);
    XTestFakeKeyEvent(dpy, q, False, CurrentTime);
    ASSERT_EQ(server().syncErrors(), 0);
    auto status = viewer_->waitExit(xdrive::milliseconds(10000));
    ASSERT_TRUE(status) << "still running after q";
    EXPECT_EQ(status->describe(), "exit status 0");
    EXPECT_EQ(viewer_->errors(), "");
}

} // namespace
