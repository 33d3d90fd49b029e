// The window: one fixed 640x480 picture on the default screen (640N x 480N at scale N), with a
// black border, that tells the desktop what it is (class, fixed size, host and process, UTF-8
// name, icon).
#include "app/window.h"

#include "app/icon.h"
#include "draw/draw.h"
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
static_assert(usualTitle == title);

// Every atom the window needs, interned in one round trip.
enum AtomIndex { atomProtocols, atomDelete, atomPid, atomName, atomUtf8, atomIcon, atomCount };
constexpr std::array<const char*, atomCount> atomNames{"WM_PROTOCOLS", "WM_DELETE_WINDOW",
                                                       "_NET_WM_PID",  "_NET_WM_NAME",
                                                       "UTF8_STRING",  "_NET_WM_ICON"};
std::array<Atom, atomCount> atoms{};

void internAtoms()
{
    static std::array<char*, atomCount> names{};
    for (std::size_t i = 0; i < atomCount; ++i) names[i] = const_cast<char*>(atomNames[i]);
    XInternAtoms(display, names.data(), atomCount, False, atoms.data());
    wmProtocols = atoms[atomProtocols];
    wmDeleteWindow = atoms[atomDelete];
}

void setProperty(AtomIndex property, Atom type, int format, const void* data, std::size_t count)
{
    XChangeProperty(display, window, atoms[property], type, format, PropModeReplace,
                    static_cast<const unsigned char*>(data), static_cast<int>(count));
}

// The class hint that matches the desktop entry, a fixed size, the host and process that own
// the window, the title in UTF-8, the icon, and the close request in place of being destroyed.
// All before the window is mapped, as window managers read them at mapping.
void setHints()
{
    static char instance[] = "hearthledger";
    static char className[] = "Hearthledger";
    XClassHint classHint{instance, className};
    XSetClassHint(display, window, &classHint);

    XSizeHints size{};
    size.flags = PMinSize | PMaxSize;
    size.min_width = size.max_width = draw::pictureWidth * draw::zoom;
    size.min_height = size.max_height = draw::pictureHeight * draw::zoom;
    XSetWMNormalHints(display, window, &size);

    static char host[256];
    if (gethostname(host, sizeof host - 1) == 0) {
        XTextProperty machine{reinterpret_cast<unsigned char*>(host), XA_STRING, 8,
                              std::strlen(host)};
        XSetWMClientMachine(display, window, &machine);
    }

    const long process = getpid();
    setProperty(atomPid, XA_CARDINAL, 32, &process, 1);
    setProperty(atomName, atoms[atomUtf8], 8, title, sizeof title - 1);
    setProperty(atomIcon, XA_CARDINAL, 32, icon::netWmIcon.data(), icon::netWmIcon.size());
    XSetWMProtocols(display, window, &wmDeleteWindow, 1);
}

} // namespace

void openWindow()
{
    const int screen = DefaultScreen(display);
    gc = DefaultGC(display, screen);
    window = XCreateSimpleWindow(display, RootWindow(display, screen), 10, 10,
                                 static_cast<unsigned>(draw::pictureWidth * draw::zoom),
                                 static_cast<unsigned>(draw::pictureHeight * draw::zoom), 1,
                                 BlackPixel(display, screen), BlackPixel(display, screen));
    // A server that keeps a covered window's pixels sends no exposure when it is uncovered, so
    // the year and view mode on screen stay; one that keeps nothing exposes the window, which
    // is drawn from scratch.
    XSetWindowAttributes keep{};
    keep.backing_store = WhenMapped;
    XChangeWindowAttributes(display, window, CWBackingStore, &keep);
    XStoreName(display, window, title);
    internAtoms();
    setHints();
    // A key's release tells a tap from a held key's repeat.
    XSelectInput(display, window, ExposureMask | ButtonPressMask | KeyPressMask | KeyReleaseMask);
    XMapWindow(display, window);
    XFlush(display);
}

} // namespace hl
