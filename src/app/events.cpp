// The handlers of the events the window selects, in one table indexed by event type, and
// the loop that feeds them.
#include "app/events.h"

#include "app/click.h"
#include "app/keys.h"
#include "app/shell.h"
#include "app/window.h"
#include "draw/x.h"
#include "view/state.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>

#include <array>
#include <unistd.h>

namespace hl {

bool closeRequested = false;

namespace {

void expose(const XEvent&) { drawWindow(); }

void buttonPress(const XEvent& ev)
{
    if (ev.xbutton.button != Button1) return;
    // At scale N a window point lies in the N by N block of a point of the 1x picture.
    pressX = ev.xbutton.x / draw::zoom;
    pressY = ev.xbutton.y / draw::zoom;
    routeClick();
}

// The keysym as the modifiers choose it (Shift, Caps Lock, and Num Lock for the keypad's
// digits); what the key does is pressKey's, which needs no display.
void keyPress(const XEvent& ev)
{
    XKeyEvent key = ev.xkey;
    KeySym sym = NoSymbol;
    char bytes[8];
    XLookupString(&key, bytes, static_cast<int>(sizeof bytes), &sym, nullptr);
    pressKey(sym, key.state);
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
    h[KeyPress] = keyPress;
    h[ClientMessage] = clientMessage;
    return h;
}();

// A held key's presses queued behind the one taken: the key takes one step a pass while it is
// held, and the step after its release is the last.
Bool sameKey(Display*, XEvent* queued, XPointer taken)
{
    const XKeyEvent& key = *reinterpret_cast<const XKeyEvent*>(taken);
    return queued->type == KeyPress && queued->xkey.keycode == key.keycode &&
           queued->xkey.window == key.window;
}

void dropRepeats(const XEvent& ev)
{
    XKeyEvent key = ev.xkey;
    XEvent repeat;
    while (XCheckIfEvent(display, &repeat, sameKey, reinterpret_cast<XPointer>(&key))) {
    }
}

} // namespace

void handle(const XEvent& ev)
{
    if (ev.type >= 0 && ev.type < LASTEvent && handler[ev.type]) handler[ev.type](ev);
}

void run()
{
    // A held key then sends presses alone, with no release between them.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    XEvent ev;
    for (;;) {
        if (XPending(display) > 0) {
            XNextEvent(display, &ev);
            if (ev.type == KeyPress) dropRepeats(ev);
            handle(ev);
            draw::present();
        } else if (closeRequested) {
            return;
        }
        usleep(200000);
    }
}

} // namespace hl
