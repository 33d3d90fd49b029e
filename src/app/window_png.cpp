// The window read back with XGetImage, its pixels turned into RGB through the visual's masks
// or the colormap's cells, a row at a time, and written as a PNG file into memory with zlib.
#include "app/window_png.h"

#include "app/png_file.h"

#include "draw/x.h"

#include <X11/Xutil.h>

#include <cstdint>
#include <vector>

namespace hl {
namespace {

// The 8 bits of a colour channel that a mask selects, however many bits it has.
unsigned channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long m = mask >> shift;
    int bits = 0;
    while ((m >> bits) & 1) ++bits;
    const unsigned long v = (pixel >> shift) & m;
    return bits >= 8 ? static_cast<unsigned>(v >> (bits - 8)) : static_cast<unsigned>(v * 255 / m);
}

// Pixel values to RGB: from the masks, or from every cell of the colormap, read once.
struct Colours {
    const Visual* visual = nullptr;
    std::vector<std::uint32_t> cells;

    Colours(const Visual* v, Colormap map) : visual(v)
    {
        if (draw::hasMasks(v)) return;
        std::vector<XColor> query(static_cast<std::size_t>(v->map_entries));
        for (std::size_t k = 0; k < query.size(); ++k) query[k].pixel = k;
        XQueryColors(display, map, query.data(), static_cast<int>(query.size()));
        for (const XColor& c : query)
            cells.push_back(std::uint32_t{c.red} >> 8 << 16 | std::uint32_t{c.green} >> 8 << 8 |
                            std::uint32_t{c.blue} >> 8);
    }

    [[nodiscard]] std::uint32_t rgb(unsigned long pixel) const
    {
        if (cells.empty())
            return channel(pixel, visual->red_mask) << 16 |
                   channel(pixel, visual->green_mask) << 8 | channel(pixel, visual->blue_mask);
        return pixel < cells.size() ? cells[pixel] : 0;
    }
};

// The image's pixels as the rows of an RGB picture.
struct Readback {
    XImage* image;
    const Colours* colours;
};

void fillRow(const void* picture, int y, unsigned char* rgb)
{
    const auto& from = *static_cast<const Readback*>(picture);
    for (int x = 0; x < from.image->width; ++x) {
        const std::uint32_t c = from.colours->rgb(XGetPixel(from.image, x, y));
        rgb[3 * x] = static_cast<unsigned char>(c >> 16);
        rgb[3 * x + 1] = static_cast<unsigned char>(c >> 8);
        rgb[3 * x + 2] = static_cast<unsigned char>(c);
    }
}

bool failed = false;
int noteFailure(Display*, XErrorEvent*)
{
    failed = true;
    return 0;
}

} // namespace

bool windowPng(std::vector<unsigned char>& png)
{
    png.clear();
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) return false;
    // A window not wholly on the screen has no picture to give (BadMatch): the error is
    // noted here instead of ending the viewer.
    XSync(display, False);
    failed = false;
    XErrorHandler previous = XSetErrorHandler(noteFailure);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!image || failed) {
        if (image) XDestroyImage(image);
        return false;
    }
    const Colours colours(a.visual, a.colormap);
    const Readback readback{image, &colours};
    const bool encoded = writePng({image->width, image->height, fillRow, &readback}, png);
    XDestroyImage(image);
    return encoded;
}

} // namespace hl
