// The primitives that draw, over Xlib core calls: the only code that draws. The foreground,
// a palette colour turned into the display's pixel, is set in xcolours.cpp; at a zoom above 1
// they draw on the pixmap that enlarged.cpp shows.
#include "draw/canvas.h"
#include "draw/draw.h"
#include "draw/x.h"

namespace hl {

Display* display = nullptr;
Window window = 0;
GC gc = nullptr;

namespace draw {

void fill(int x, int y, int w, int h)
{
    XFillRectangle(display, target(window), gc, x, y, static_cast<unsigned>(w),
                   static_cast<unsigned>(h));
    if (canvas) touched(x, y, x + w - 1, y + h - 1);
}

void line(int x1, int y1, int x2, int y2)
{
    XDrawLine(display, target(window), gc, x1, y1, x2, y2);
    if (canvas) touched(x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 : x1, y1 < y2 ? y2 : y1);
}

void text(int x, int y, std::string_view bytes)
{
    XDrawString(display, target(window), gc, x, y, bytes.data(), static_cast<int>(bytes.size()));
    if (canvas) touchedText(x, y, static_cast<int>(bytes.size()));
}

} // namespace draw
} // namespace hl
