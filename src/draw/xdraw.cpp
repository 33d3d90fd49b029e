// The primitives that draw, over Xlib core calls: the only code that draws. The foreground,
// a palette colour turned into the display's pixel, is set in xcolours.cpp; at a zoom above 1
// they draw on the pixmap that enlarged.cpp shows.
#include "draw/canvas.h"
#include "draw/draw.h"
#include "draw/x.h"

namespace hl {

Display* XD = nullptr;
Window XW = 0;
GC XG = nullptr;

namespace draw {

void fill(int x, int y, int w, int h)
{
    XFillRectangle(XD, target(XW), XG, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (canvas) touched(x, y, x + w - 1, y + h - 1);
}

void line(int x1, int y1, int x2, int y2)
{
    XDrawLine(XD, target(XW), XG, x1, y1, x2, y2);
    if (canvas) touched(x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 : x1, y1 < y2 ? y2 : y1);
}

void text(int x, int y, std::string_view bytes)
{
    XDrawString(XD, target(XW), XG, x, y, bytes.data(), static_cast<int>(bytes.size()));
    if (canvas) touchedText(x, y, static_cast<int>(bytes.size()));
}

} // namespace draw
} // namespace hl
