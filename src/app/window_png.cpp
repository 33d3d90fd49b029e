// The window read back with XGetImage, its pixels turned into RGB through the visual's masks
// or the colormap's cells, and written by libpng into memory.
#include "app/window_png.h"

#include "draw/x.h"

#include <X11/Xutil.h>
#include <png.h>

#include <cstdint>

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

void append(png_structp p, png_bytep data, png_size_t n)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
    out->insert(out->end(), data, data + n);
}

bool encode(XImage* image, const Colours& colours, std::vector<unsigned char>& png)
{
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = p ? png_create_info_struct(p) : nullptr;
    if (!info) {
        png_destroy_write_struct(&p, nullptr);
        return false;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(image->width) * 3);
    // libpng reports a failure by a long jump back here; nothing with a destructor is made
    // between this point and the jump.
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_write_struct(&p, &info);
        return false;
    }
    png_set_write_fn(p, &png, append, nullptr);
    png_set_IHDR(p, info, static_cast<png_uint_32>(image->width),
                 static_cast<png_uint_32>(image->height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(p, info);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const std::uint32_t c = colours.rgb(XGetPixel(image, x, y));
            row[3 * x] = static_cast<png_byte>(c >> 16);
            row[3 * x + 1] = static_cast<png_byte>(c >> 8);
            row[3 * x + 2] = static_cast<png_byte>(c);
        }
        png_write_row(p, row.data());
    }
    png_write_end(p, info);
    png_destroy_write_struct(&p, &info);
    return true;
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
    const bool encoded = encode(image, colours, png);
    XDestroyImage(image);
    return encoded;
}

} // namespace hl
