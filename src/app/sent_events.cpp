// The bound on sent events, put where Xlib turns each event it reads from the connection into
// an XEvent: a converter that drops what is over the bound is one that never queues it.
#include "app/sent_events.h"

#include <array>

// After the standard headers: it defines min and max as macros.
#include <X11/Xlibint.h>

namespace hl::sent {
namespace {

using Convert = Bool (*)(Display*, XEvent*, xEvent*);

std::array<Convert, LASTEvent> libraryConvert{};
CloseTest isCloseRequest = nullptr;
int readThisPass = 0;
bool closeReadThisPass = false;

Bool convertWithinBound(Display* display, XEvent* event, xEvent* wire)
{
    const int type = wire->u.u.type & 0x7f;
    if (!libraryConvert[static_cast<std::size_t>(type)](display, event, wire)) return False;
    if (!event->xany.send_event) return True;
    if (isCloseRequest(*event) && !closeReadThisPass) {
        closeReadThisPass = true;
        return True;
    }
    return ++readThisPass <= keptAPass;
}

} // namespace

void boundReading(Display* display, CloseTest isClose)
{
    isCloseRequest = isClose;
    // The core events, KeyPress to MappingNotify; GenericEvent comes apart from them.
    for (int type = KeyPress; type < GenericEvent; ++type)
        libraryConvert[static_cast<std::size_t>(type)] =
            XESetWireToEvent(display, type, convertWithinBound);
}

void newPass()
{
    readThisPass = 0;
    closeReadThisPass = false;
}

} // namespace hl::sent
