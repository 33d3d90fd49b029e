// The viewer's one window: created, named, given its input and mapped, once, by main.
#pragma once

#include <X11/Xlib.h>

#include <string_view>

namespace hl {

// The window's name, which the window manager shows as its title.
constexpr std::string_view usualTitle = "Hearthledger by Quorvane";

extern Atom wmProtocols;    // WM_PROTOCOLS, the type of the window manager's messages
extern Atom wmDeleteWindow; // WM_DELETE_WINDOW, the close request among them

// Creates the 640x480 window (640N x 480N at draw::zoom N) on the default screen of the display,
// gives it its hints and registers for the window manager's close request, then maps it. Sets
// hl::window and hl::gc.
void openWindow();

} // namespace hl
