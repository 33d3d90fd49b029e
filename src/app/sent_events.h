// Events that other clients send to the window (send_event set), bounded as the display's
// connection reads them, so that no client can grow the queue, whatever it sends.
#pragma once

#include <X11/Xlib.h>

namespace hl::sent {

// Of the events other clients send, a pass reads this many and drops the rest as they come,
// but the first close request of the window manager (which comes the same way); and the queue
// keeps at most this many (events.cpp drops the oldest beyond it).
constexpr int keptAPass = 8;

using CloseTest = bool (*)(const XEvent& event);

// Makes the connection's reading of every core event type keep to the bound; isClose tells
// the window manager's close request.
void boundReading(Display* display, CloseTest isClose);

// A pass begins: the count of the events sent that it has read starts again.
void newPass();

} // namespace hl::sent
