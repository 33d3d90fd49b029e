// The display connection, window and graphics context, set once by main, and the palette's
// pixel values on that display.
#pragma once

#include <X11/Xlib.h>

namespace hl {

extern Display* XD;
extern Window XW;
extern GC XG; // the default GC of the default screen: only its foreground is ever changed

namespace draw {

// Turns every palette colour into the pixel value of XD's default screen: from the masks of a
// TrueColor or DirectColor visual, else allocated in the default colormap (or the nearest cell
// it holds), black and white on a monochrome screen. Once, right after XD has been opened.
void loadColours();

} // namespace draw
} // namespace hl
