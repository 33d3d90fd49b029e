// The display connection, window and graphics context, set once by main.
#pragma once

#include <X11/Xlib.h>

namespace hl {

extern Display* XD;
extern Window XW;
extern GC XG; // the default GC of the default screen: only its foreground is ever changed

} // namespace hl
