// Waiting for windows by the root's structure events, never by time.
#include "xdrive/window.h"

#include "xdrive/server.h"

#include <X11/Xutil.h>
#include <string>
#include <vector>

namespace xdrive {
namespace {

// The events only wake the waits up; the truth is asked of the server afresh each time.
void drop_events(Display* dpy)
{
    // XNextEvent blocks on an empty queue, hence the XPending test. Every queued event is
    // discarded, whatever its type.
    XEvent event;
    while (XPending(dpy) > 0) XNextEvent(dpy, &event);
}

std::vector<Window> root_children(Server& server)
{
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> out;
    if (XQueryTree(server.display(), server.root(), &root, &parent, &children, &count)) {
        // The list belongs to Xlib, so it is copied before XFree. A failed query returns an empty
        // list, just like a root without children.
        out.assign(children, children + count);
        XFree(children);
    }
    return out;
}

bool is_named(Server& server, Window window, std::string_view title)
{
    char* name = nullptr;
    // A window without a name leaves the pointer null, which must be tested before the comparison;
    // the title has to match exactly.
    bool same = XFetchName(server.display(), window, &name) && name && title == name;
    if (name) XFree(name);
    return same && server.sync_errors() == 0;
}

bool is_viewable(Server& server, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(server.display(), window, &attributes) &&
           server.sync_errors() == 0 && attributes.map_state == IsViewable;
}

bool exists(Server& server, Window window)
{
    // Looks only at direct children of the root, so a window moved under another parent counts as
    // gone.
    for (Window child : root_children(server))
        if (child == window) return true;
    return false;
}

} // namespace

Window wait_for_window(Server& server, std::string_view title, milliseconds timeout)
{
    Deadline deadline(timeout);
    for (;;) {
        // Drain before asking: a change after this point queues a new event that can end the wait
        // below. Draining after the query could discard the very event that mattered.
        drop_events(server.display());
        for (Window child : root_children(server))
            if (is_named(server, child, title) && is_viewable(server, child)) return child;
        server.check_alive();
        if (!server.wait_event(deadline))
            fail("no viewable window \"" + std::string(title) + "\" appeared within " +
                 std::to_string(timeout.count()) + " ms");
    }
}

void wait_until_gone(Server& server, Window window, milliseconds timeout)
{
    Deadline deadline(timeout);
    for (;;) {
        drop_events(server.display());
        // Tested before waiting, so a window already gone returns at once, even with a zero
        // timeout.
        if (!exists(server, window)) return;
        if (!server.wait_event(deadline))
            fail("window " + std::to_string(window) + " was still there after " +
                 std::to_string(timeout.count()) + " ms");
    }
}

} // namespace xdrive
