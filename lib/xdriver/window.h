// Finding the viewer's window: a child of the root, or of the frame a window manager put
// around it.
#pragma once

#include "xdriver/failure.h"

#include <X11/Xlib.h>
#include <string_view>
#include <sys/types.h>

namespace xdrive {

class Server;

constexpr std::string_view viewerTitle = "Hearthledger by Quorvane";
constexpr milliseconds windowTimeout{20000};

// Waits until a window of the root or of a frame, named by its WM_NAME, is viewable, and
// returns it; with a pid, only a window whose _NET_WM_PID is that pid (one of several viewers).
Window waitForWindow(Server& server, std::string_view title = viewerTitle,
                     milliseconds timeout = windowTimeout, pid_t pid = 0);
// Waits until the window has been destroyed (its client has gone).
void waitUntilGone(Server& server, Window window, milliseconds timeout = windowTimeout);

} // namespace xdrive
