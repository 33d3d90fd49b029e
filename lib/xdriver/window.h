// Finding the viewer's window: a child of the root, or of the frame a window manager put
// around it.
#pragma once

#include "xdriver/failure.h"

#include <X11/Xlib.h>
#include <string_view>

namespace xdrive {

class Server;

constexpr std::string_view viewer_title = "Hearthledger by Quorvane";
constexpr milliseconds window_timeout{20000};

// Waits until a window of the root or of a frame, named by its WM_NAME, is viewable, and
// returns it.
Window wait_for_window(Server& server, std::string_view title = viewer_title,
                       milliseconds timeout = window_timeout);
// Waits until the window has been destroyed (its client has gone).
void wait_until_gone(Server& server, Window window, milliseconds timeout = window_timeout);

} // namespace xdrive
