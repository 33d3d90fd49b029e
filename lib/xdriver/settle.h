// The one waiting rule: a window has settled when two grabs in a row are the same.
#pragma once

#include "xdriver/failure.h"
#include "xdriver/picture.h"

namespace xdrive {

// The viewer takes at most one event per 200 ms pass and its drawing reaches the server at the
// next pass's flush, so two grabs this far apart that agree show that it has nothing left to do.
constexpr milliseconds settleInterval{450};
constexpr milliseconds settleTimeout{20000};

// Waits one interval after an action, then grabs every interval until two grabs agree, and
// returns that picture. Throws if the window is still changing when the timeout passes.
Picture settle(Server& server, Window window, milliseconds timeout = settleTimeout);

} // namespace xdrive
