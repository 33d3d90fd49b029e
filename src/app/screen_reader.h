// The screen reader's side of the window: whether an accessibility bus is there, and the
// accessible tree (access/access.h) started on it.
#pragma once

#include <X11/Xlib.h>

namespace hl::access {

// An accessibility bus is announced by its address in AT_SPI_BUS_ADDRESS, or by the bus
// launcher's AT_SPI_BUS property on the root window; NO_AT_BRIDGE=1 turns the tree off, as it
// does for the desktop's toolkits. One property read, no message and no wait without a bus.
[[nodiscard]] bool busAnnounced(Display* display);

// Where a bus is announced, builds the tree for the view shown: a screen reader's requests (a
// tab, an item or an option chosen, the link opened) take the steps the keys take.
void startOnBus(Display* display);

} // namespace hl::access
