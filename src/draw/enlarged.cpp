// The enlarged window: above 1x the primitives draw the 1x picture into a pixmap, and after
// each event the box of what they drew is shown in the window through RENDER, every pixel an
// N by N block (an integer scale transform with the nearest filter copies pixels unchanged).
//
// On a TrueColor visual RENDER composites straight into the window, in the visual's format.
// A colormap's pixels are no colours to RENDER: it would turn them into colours and back
// through its own table of the colormap, which knows none of the cells allocated since the
// server started. There both pixmaps are taken as alpha of the same depth, whose values RENDER
// copies as they are, and the enlarged one is copied into the window.
#include "draw/canvas.h"
#include "draw/draw.h"
#include "draw/x.h"

#include <X11/extensions/Xrender.h>

#include <algorithm>

namespace hl::draw {

int zoom = 1;
Pixmap canvas = None;

namespace {

::Picture from = None;  // the pixmap, seen through the scale transform
::Picture to = None;    // the window, or the enlarged pixmap on a colormap's visual
Pixmap enlarged = None; // the enlarged pixmap, on a colormap's visual
GC copier = nullptr;    // copies it into the window, and asks for no NoExpose events

// What a text may cover around its baseline, from the default font's largest glyph.
int ascent = 0, descent = 0, advance = 0, leftBearing = 0, rightBearing = 0;

// The box drawn since the last present, ends included; empty while left > right.
int left = pictureWidth, top = pictureHeight, right = -1, bottom = -1;

void measureFont()
{
    XFontStruct* font = XQueryFont(display, XGContextFromGC(gc));
    if (!font) return;
    ascent = font->max_bounds.ascent;
    descent = font->max_bounds.descent;
    advance = font->max_bounds.width;
    leftBearing = std::min<int>(font->min_bounds.lbearing, 0);
    rightBearing = std::max<int>(font->max_bounds.rbearing, font->max_bounds.width);
    XFreeFontInfo(nullptr, font, 1);
}

// The format RENDER is to take the pixmaps in: the visual's, or alpha of the screen's depth.
XRenderPictFormat* formatOf(int screen)
{
    const Visual* visual = DefaultVisual(display, screen);
    if (hasMasks(visual)) return XRenderFindVisualFormat(display, visual);
    const int depth = DefaultDepth(display, screen);
    if (depth > 16) return nullptr;
    XRenderPictFormat alpha{};
    alpha.type = PictTypeDirect;
    alpha.depth = depth;
    alpha.direct.alphaMask = static_cast<short>((1 << depth) - 1);
    return XRenderFindFormat(display, PictFormatType | PictFormatDepth | PictFormatAlphaMask,
                             &alpha, 0);
}

// A new pixmap holds no picture: it starts black, as the window does.
void clear(Pixmap pixmap, unsigned long black)
{
    XGCValues values{};
    values.foreground = black;
    GC filler = XCreateGC(display, pixmap, GCForeground, &values);
    XFillRectangle(display, pixmap, filler, 0, 0, pictureWidth, pictureHeight);
    XFreeGC(display, filler);
}

} // namespace

const char* whyNotEnlarged()
{
    int event = 0, error = 0;
    if (!XRenderQueryExtension(display, &event, &error))
        return "the X server has no RENDER extension";
    if (!formatOf(DefaultScreen(display))) return "RENDER has no format for the screen's pixels";
    return nullptr;
}

void enlarge()
{
    if (zoom <= 1) return;
    const int screen = DefaultScreen(display);
    const unsigned depth = static_cast<unsigned>(DefaultDepth(display, screen));
    XRenderPictFormat* format = formatOf(screen);
    canvas = XCreatePixmap(display, window, pictureWidth, pictureHeight, depth);
    clear(canvas, BlackPixel(display, screen));
    from = XRenderCreatePicture(display, canvas, format, 0, nullptr);
    if (!hasMasks(DefaultVisual(display, screen))) {
        const auto n = static_cast<unsigned>(zoom);
        enlarged = XCreatePixmap(display, window, pictureWidth * n, pictureHeight * n, depth);
        to = XRenderCreatePicture(display, enlarged, format, 0, nullptr);
        XGCValues values{};
        values.graphics_exposures = False;
        copier = XCreateGC(display, window, GCGraphicsExposures, &values);
    } else {
        to = XRenderCreatePicture(display, window, format, 0, nullptr);
    }
    // Window point p samples pixmap point p / zoom: exact in 16.16 fixed point for 2 and 4;
    // for 3 it is off by less than 0.01 of a pixel across the window, and the nearest filter
    // samples pixel centres, a sixth of a pixel or more away from any boundary.
    XTransform scale{{{XDoubleToFixed(1.0 / zoom), 0, 0},
                      {0, XDoubleToFixed(1.0 / zoom), 0},
                      {0, 0, XDoubleToFixed(1.0)}}};
    XRenderSetPictureTransform(display, from, &scale);
    XRenderSetPictureFilter(display, from, FilterNearest, nullptr, 0);
    measureFont();
    left = pictureWidth, top = pictureHeight, right = bottom = -1;
}

void touched(int l, int t, int r, int b)
{
    left = std::min(left, l);
    top = std::min(top, t);
    right = std::max(right, r);
    bottom = std::max(bottom, b);
}

void touchedText(int x, int y, int length)
{
    if (length <= 0) return;
    touched(x + leftBearing, y - ascent, x + (length - 1) * advance + rightBearing - 1,
            y + descent - 1);
}

void show(int x, int y, int w, int h)
{
    const auto wide = static_cast<unsigned>(w * zoom), high = static_cast<unsigned>(h * zoom);
    XRenderComposite(display, PictOpSrc, from, None, to, x * zoom, y * zoom, 0, 0, x * zoom,
                     y * zoom, wide, high);
    if (enlarged)
        XCopyArea(display, enlarged, window, copier, x * zoom, y * zoom, wide, high, x * zoom,
                  y * zoom);
}

bool takeTouched(Box& box)
{
    const int l = std::max(left, 0), t = std::max(top, 0);
    const int r = std::min(right, pictureWidth - 1), b = std::min(bottom, pictureHeight - 1);
    left = pictureWidth, top = pictureHeight, right = bottom = -1;
    box = {l, t, r - l + 1, b - t + 1};
    return l <= r && t <= b;
}

void present()
{
    Box box;
    if (canvas && takeTouched(box)) show(box.x, box.y, box.width, box.height);
}

} // namespace hl::draw
