// The event loop: at most one event a pass, five passes a second, until the close request.
#pragma once

namespace hl {

// Polls XD's queue and hands each event to its handler; returns once the window manager's
// close request has come and the queue has run empty.
void run();

} // namespace hl
