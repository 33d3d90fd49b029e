// The window: one fixed 640x480 picture on the default screen (640N x 480N at scale N), with a
// black border, that tells the desktop what it is (class, fixed size, host and process, UTF-8
// name, icon).
#include "app/window.h"

#include "app/icon.h"
#include "draw/x.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <array>
#include <cstring>
#include <unistd.h>

namespace hl {

Atom wmProtocols = 0;
Atom wmDeleteWindow = 0;

namespace {

constexpr char title[] = "Hearthledger by Quorvane";

// _NET_WM_ICON: for each size its width, its height, then its ARGB pixels row by row.
constexpr std::size_t iconLongs = [] {
    std::size_t n = 0;
    for (int size : icon::sizes) n += 2 + static_cast<std::size_t>(size) * size;
    return n;
}();
std::array<long, iconLongs> iconData;

void fillIcon()
{
    std::size_t at = 0;
    for (int size : icon::sizes) {
        iconData[at++] = size;
        iconData[at++] = size;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) iconData[at++] = icon::pixel(size, x, y);
    }
}

void setProperty(const char* name, Atom type, int format, const void* data, std::size_t count)
{
    XChangeProperty(XD, XW, XInternAtom(XD, name, False), type, format, PropModeReplace,
                    static_cast<const unsigned char*>(data), static_cast<int>(count));
}

// The class hint that matches the desktop entry, a fixed size, the host and process that own
// the window, the title in UTF-8, and the icon.
void setHints()
{
    static char instance[] = "hearthledger";
    static char className[] = "Hearthledger";
    XClassHint classHint{instance, className};
    XSetClassHint(XD, XW, &classHint);

    XSizeHints size{};
    size.flags = PMinSize | PMaxSize;
    size.min_width = size.max_width = 640 * draw::zoom;
    size.min_height = size.max_height = 480 * draw::zoom;
    XSetWMNormalHints(XD, XW, &size);

    static char host[256];
    if (gethostname(host, sizeof host - 1) == 0) {
        XTextProperty machine{reinterpret_cast<unsigned char*>(host), XA_STRING, 8,
                              std::strlen(host)};
        XSetWMClientMachine(XD, XW, &machine);
    }

    const long pid = getpid();
    setProperty("_NET_WM_PID", XA_CARDINAL, 32, &pid, 1);
    setProperty("_NET_WM_NAME", XInternAtom(XD, "UTF8_STRING", False), 8, title, sizeof title - 1);
    fillIcon();
    setProperty("_NET_WM_ICON", XA_CARDINAL, 32, iconData.data(), iconData.size());
}

} // namespace

void openWindow()
{
    const int screen = DefaultScreen(XD);
    XG = DefaultGC(XD, screen);
    XW = XCreateSimpleWindow(XD, RootWindow(XD, screen), 10, 10,
                             640u * static_cast<unsigned>(draw::zoom),
                             480u * static_cast<unsigned>(draw::zoom), 1, BlackPixel(XD, screen),
                             BlackPixel(XD, screen));
    XStoreName(XD, XW, title);
    setHints();
    XSelectInput(XD, XW, ExposureMask | ButtonPressMask | KeyPressMask);
    XMapWindow(XD, XW);
    XFlush(XD);
    wmProtocols = XInternAtom(XD, "WM_PROTOCOLS", False);
    wmDeleteWindow = XInternAtom(XD, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(XD, XW, &wmDeleteWindow, 1);
}

} // namespace hl
