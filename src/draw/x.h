// The display connection, window and graphics context, set once by main, the palette's
// pixel values on that display, and the enlarged window of a scale above 1.
#pragma once

#include <X11/Xlib.h>

namespace hl {

extern Display* display;
extern Window window;
extern GC gc; // the default GC of the default screen: only its foreground is ever changed

namespace draw {

// Whether the visual's pixels are made from its masks (TrueColor, DirectColor) rather than
// being cells of a colormap.
[[nodiscard]] inline bool hasMasks(const Visual* visual)
{
    return visual->c_class == TrueColor || visual->c_class == DirectColor;
}

// Turns every palette colour into the pixel value of the display's default screen: from the masks
// of a TrueColor or DirectColor visual, else allocated in the default colormap (or the nearest cell
// it holds), black and white on a monochrome screen. Once, right after the display has been opened.
void loadColours();

// The scale N: the window shows the 1x picture with every pixel an N by N block. At 1 the
// primitives draw straight to the window; above 1 they draw the 1x picture into a pixmap, and
// present shows what they drew enlarged in the window through RENDER. Set before the window is
// made.
extern int zoom;

// Why the server cannot show the picture enlarged (it lacks RENDER, say); nullptr when it can.
[[nodiscard]] const char* whyNotEnlarged();
// Once the window exists: at a zoom above 1 makes the pixmap the primitives draw into, and
// RENDER's pictures of it and of the window, with the nearest filter and a scale of zoom.
void enlarge();
// After the handling of an event: shows in the window, enlarged, the bounding box of all that
// the primitives drew since the last call. Nothing at 1x.
void present();
// Shows the rectangle of the 1x picture enlarged in the window (one XRenderComposite).
void show(int x, int y, int w, int h);

} // namespace draw
} // namespace hl
