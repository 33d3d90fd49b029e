// Waiting for windows by the root's structure events, never by time.
#include "xdriver/window.h"

#include "xdriver/input.h"
#include "xdriver/server.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <string>
#include <vector>

namespace xdrive {
namespace {

// The events only wake the waits up; the truth is asked of the server afresh each time.
void dropEvents(Display* dpy)
{
    XEvent event;
    while (XPending(dpy) > 0) XNextEvent(dpy, &event);
}

std::vector<Window> childrenOf(Server& server, Window window)
{
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> out;
    if (XQueryTree(server.display(), window, &root, &parent, &children, &count)) {
        out.assign(children, children + count);
        XFree(children);
    }
    server.syncErrors(); // a frame may go while it is asked about
    return out;
}

// The root's children, then theirs: a window manager puts a frame of its own around a window.
std::vector<Window> topWindows(Server& server)
{
    std::vector<Window> out = childrenOf(server, server.root());
    const std::size_t frames = out.size();
    for (std::size_t i = 0; i < frames; ++i)
        for (Window inner : childrenOf(server, out[i])) out.push_back(inner);
    return out;
}

// Window events on the root tell of its children alone; a window in a frame is asked for
// again at least this often.
constexpr milliseconds framePoll{100};

bool waitALittle(Server& server, const Deadline& deadline)
{
    if (deadline.passed()) return false;
    server.waitEvent(Deadline(std::min(framePoll, milliseconds(deadline.leftMs()))));
    return true;
}

// The title, or the title followed by what the viewer adds to it (a dash and the workbook's
// name or why an import was refused), which it may show before it is found. WM_NAME is
// STRING, or compound text where the rest is not Latin-1: its ASCII stands as it is in both.
bool isNamed(Server& server, Window window, std::string_view title)
{
    XTextProperty text{};
    const bool got = XGetWMName(server.display(), window, &text) && text.value;
    const std::string name =
        got && text.format == 8
            ? std::string(reinterpret_cast<const char*>(text.value), text.nitems)
            : std::string();
    if (text.value) XFree(text.value);
    const bool same = name == title || name.starts_with(std::string(title) + " ");
    return same && server.syncErrors() == 0;
}

bool isViewable(Server& server, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(server.display(), window, &attributes) &&
           server.syncErrors() == 0 && attributes.map_state == IsViewable;
}

// Whether the window's _NET_WM_PID is the pid.
bool isOf(Server& server, Window window, pid_t pid)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool got =
        XGetWindowProperty(server.display(), window, atom(server, "_NET_WM_PID"), 0, 1, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 1;
    const bool same =
        got && *reinterpret_cast<const unsigned long*>(data) == static_cast<unsigned long>(pid);
    if (data) XFree(data);
    return same && server.syncErrors() == 0;
}

bool exists(Server& server, Window window)
{
    for (Window child : topWindows(server))
        if (child == window) return true;
    return false;
}

} // namespace

Window waitForWindow(Server& server, std::string_view title, milliseconds timeout, pid_t pid)
{
    Deadline deadline(timeout);
    for (;;) {
        dropEvents(server.display());
        for (Window child : topWindows(server))
            if (isNamed(server, child, title) && isViewable(server, child) &&
                (pid == 0 || isOf(server, child, pid)))
                return child;
        server.checkAlive();
        if (!waitALittle(server, deadline))
            fail("no viewable window \"" + std::string(title) + "\" appeared within " +
                 std::to_string(timeout.count()) + " ms");
    }
}

void waitUntilGone(Server& server, Window window, milliseconds timeout)
{
    Deadline deadline(timeout);
    for (;;) {
        dropEvents(server.display());
        if (!exists(server, window)) return;
        if (!waitALittle(server, deadline))
            fail("window " + std::to_string(window) + " was still there after " +
                 std::to_string(timeout.count()) + " ms");
    }
}

} // namespace xdrive
