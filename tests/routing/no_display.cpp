// The window's side of the viewer for tests that drive the routing without a display: no
// connection, no window, nothing enlarged, and the two atoms of the close request as a server might
// number them.
#include "app/window.h"
#include "draw/x.h"

namespace hl {

Display* display = nullptr;
Window window = 0;
GC gc = nullptr;

namespace draw {
int zoom = 1;
void present() {}
} // namespace draw

Atom wmProtocols = 301;
Atom wmDeleteWindow = 302;

} // namespace hl
