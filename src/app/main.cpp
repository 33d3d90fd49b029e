// Hearthledger: a viewer for a household's financial history.
//
// main opens the display, creates the one 640x480 window and polls the event queue five
// times a second, taking at most one event per pass. An exposure redraws the whole window
// (showTab: the tab strip, then the page of the current tab); a button-1 press goes to the
// click router MEH, which switches tabs, opens the page's chapter of the online book, or
// lets the page's item menu and view options take the click and redraw the plot. Every plot
// reads its data file again each time it is drawn. The window manager's close request ends
// the loop once the queue has run empty. Start reading main().
#include "app/click.h"
#include "app/shell.h"
#include "app/state.h"
#include "draw/x.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdio>
#include <unistd.h>

namespace {

using namespace hl;

Atom wmProtocols;
Atom wmDeleteWindow;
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

void openWindow()
{
    const int screen = DefaultScreen(XD);
    XG = DefaultGC(XD, screen);
    XW = XCreateSimpleWindow(XD, RootWindow(XD, screen), 10, 10, 640, 480, 1,
                             BlackPixel(XD, screen), BlackPixel(XD, screen));
    XStoreName(XD, XW, "Hearthledger by Quorvane");
    XSelectInput(XD, XW, ExposureMask | ButtonPressMask);
    XMapWindow(XD, XW);
    XFlush(XD);
    wmProtocols = XInternAtom(XD, "WM_PROTOCOLS", False);
    wmDeleteWindow = XInternAtom(XD, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(XD, XW, &wmDeleteWindow, 1);
}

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

} // namespace

int main()
{
    XD = XOpenDisplay(nullptr);
    if (!XD) {
        std::fputs("Cannot open display\n", stderr);
        return 1;
    }
    openWindow();
    prep();
    run();
    XCloseDisplay(XD);
    return 0;
}
