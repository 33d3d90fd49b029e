// The handlers of the events the window selects, in one table indexed by event type, and
// the loop that feeds them.
#include "app/events.h"

#include "app/click.h"
#include "app/shell.h"
#include "app/state.h"
#include "app/window.h"
#include "draw/x.h"

#include <X11/Xlib.h>

#include <array>
#include <unistd.h>

namespace hl {
namespace {

bool closeRequested = false; // remembered until the queue is next found empty

void expose(const XEvent&) { showTab(); }

void buttonPress(const XEvent& ev)
{
    if (ev.xbutton.button != Button1) return;
    mX = ev.xbutton.x;
    mY = ev.xbutton.y;
    MEH();
}

void clientMessage(const XEvent& ev)
{
    const XClientMessageEvent& m = ev.xclient;
    if (m.message_type == wmProtocols && m.format == 32 &&
        static_cast<Atom>(m.data.l[0]) == wmDeleteWindow)
        closeRequested = true;
}

using Handler = void (*)(const XEvent&);
const std::array<Handler, LASTEvent> handler = [] {
    std::array<Handler, LASTEvent> h{};
    h[Expose] = expose;
    h[ButtonPress] = buttonPress;
    h[ClientMessage] = clientMessage;
    return h;
}();

} // namespace

void run()
{
    XEvent ev;
    for (;;) {
        if (XPending(XD) > 0) {
            XNextEvent(XD, &ev);
            if (ev.type >= 0 && ev.type < LASTEvent && handler[ev.type]) handler[ev.type](ev);
        } else if (closeRequested) {
            return;
        }
        usleep(200000);
    }
}

} // namespace hl
