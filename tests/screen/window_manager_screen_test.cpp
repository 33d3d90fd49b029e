// The viewer under a real window manager, Debian's openbox, on the private server: the manager
// closes it through its own close action, and offers no resize or maximise for its fixed size.
// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "openbox.h"
#include "session.h"
#include "window_properties.h"

#include <algorithm>

using namespace screen;

namespace {

TEST_F(UnderOpenbox, ItsCloseActionEndsTheViewerWithStatus0)
{
    askToClose(server(), client_);
    auto status = viewer_->waitExit(xdrive::milliseconds(10000));
    ASSERT_TRUE(status) << "still running after _NET_CLOSE_WINDOW";
    EXPECT_EQ(status->describe(), "exit status 0");
    EXPECT_EQ(viewer_->errors(), "");
}

TEST_F(UnderOpenbox, OffersCloseAndMoveButNoResizeOrMaximise)
{
    const std::vector<std::string> actions =
        atomNames(server().display(), client_, "_NET_WM_ALLOWED_ACTIONS");
    auto has = [&](const char* action) { return std::ranges::count(actions, action) > 0; };
    EXPECT_TRUE(has("_NET_WM_ACTION_CLOSE"));
    EXPECT_TRUE(has("_NET_WM_ACTION_MOVE"));
    EXPECT_FALSE(has("_NET_WM_ACTION_RESIZE"));
    EXPECT_FALSE(has("_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(has("_NET_WM_ACTION_MAXIMIZE_VERT"));
}

} // namespace
