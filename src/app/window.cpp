// The window: one fixed 640x480 picture on the default screen, with a black border.
#include "app/window.h"

#include "draw/x.h"

namespace hl {

Atom wmProtocols = 0;
Atom wmDeleteWindow = 0;

void openWindow()
{
    const int screen = DefaultScreen(XD);
    XG = DefaultGC(XD, screen);
    XW = XCreateSimpleWindow(XD, RootWindow(XD, screen), 10, 10, 640, 480, 1,
                             BlackPixel(XD, screen), BlackPixel(XD, screen));
    XStoreName(XD, XW, "Hearthledger by Quorvane");
    XSelectInput(XD, XW, ExposureMask | ButtonPressMask | KeyPressMask);
    XMapWindow(XD, XW);
    XFlush(XD);
    wmProtocols = XInternAtom(XD, "WM_PROTOCOLS", False);
    wmDeleteWindow = XInternAtom(XD, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(XD, XW, &wmDeleteWindow, 1);
}

} // namespace hl
