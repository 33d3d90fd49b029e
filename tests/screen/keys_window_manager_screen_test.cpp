// Keys under a real window manager, Debian's openbox: the manager gives the new window the
// input focus, and a key typed then, with no focus set by the test, reaches the viewer.
// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "openbox.h"
#include "session.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <thread>

using namespace screen;

namespace {

class KeysUnderOpenbox : public ::testing::Test {
  protected:
    void SetUp() override
    {
        manager_ = std::make_unique<Openbox>(server(), manager_home_.path());
        viewer_ = std::make_unique<xdrive::Viewer>(
            xdrive::Launch{HL_VIEWER, data_.path().string(), &server(), std::nullopt});
        client_ = manager_->wait_for_client();
    }
    void TearDown() override
    {
        viewer_.reset();
        manager_.reset();
    }

    // Waits until the manager has put the input focus on the viewer's window.
    bool wait_for_focus()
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

    Folder manager_home_, data_;
    std::unique_ptr<Openbox> manager_;
    std::unique_ptr<xdrive::Viewer> viewer_;
    Window client_ = None;
};

TEST_F(KeysUnderOpenbox, QTypedIntoTheFocusedWindowEndsTheViewer)
{
    ASSERT_TRUE(wait_for_focus()) << "openbox did not focus the viewer's window";
    Display* dpy = server().display();
    const KeyCode q = XKeysymToKeycode(dpy, XK_q);
    ASSERT_NE(q, 0);
    XTestFakeKeyEvent(dpy, q, True, CurrentTime);
    XTestFakeKeyEvent(dpy, q, False, CurrentTime);
    ASSERT_EQ(server().sync_errors(), 0);
    auto status = viewer_->wait_exit(xdrive::milliseconds(10000));
    ASSERT_TRUE(status) << "still running after q";
    EXPECT_EQ(status->describe(), "exit status 0");
    EXPECT_EQ(viewer_->errors(), "");
}

} // namespace
