// The palette on the display: each colour's pixel value, found once at start, and the
// foreground primitive that sets it.
#include "draw/draw.h"
#include "draw/palette.h"
#include "draw/pixel.h"
#include "draw/x.h"

#include <algorithm>
#include <array>
#include <limits>

namespace hl::draw {
namespace {

// The palette's own numbers until loadColours runs: the pixels of a 24-bit TrueColor visual.
std::array<unsigned long, palette::all.size()> pixels = [] {
    std::array<unsigned long, palette::all.size()> same{};
    for (std::size_t i = 0; i < same.size(); ++i) same[i] = palette::all[i];
    return same;
}();

constexpr int cellsPerQuery = 256;

XColor colourOf(std::uint32_t rgb)
{
    const pixel::Wide w = pixel::wide(rgb);
    XColor c{};
    c.red = w.red;
    c.green = w.green;
    c.blue = w.blue;
    c.flags = DoRed | DoGreen | DoBlue;
    return c;
}

pixel::Wide wideOf(const XColor& c) { return {c.red, c.green, c.blue}; }

// The cell of the colormap nearest to the colour, its cells read a few at a time; shared when
// the server lets us, so that its owner cannot change it under us.
unsigned long nearestHeld(Colormap map, int cells, std::uint32_t rgb)
{
    const pixel::Wide want = pixel::wide(rgb);
    std::array<XColor, cellsPerQuery> batch{};
    std::array<pixel::Wide, cellsPerQuery> held{};
    XColor best{};
    std::uint64_t bestDistance = std::numeric_limits<std::uint64_t>::max();
    for (int first = 0; first < cells; first += cellsPerQuery) {
        const int n = std::min(cellsPerQuery, cells - first);
        const auto count = static_cast<std::size_t>(n);
        for (std::size_t i = 0; i < count; ++i)
            batch[i].pixel = static_cast<unsigned long>(first) + i;
        XQueryColors(display, map, batch.data(), n);
        for (std::size_t i = 0; i < count; ++i) held[i] = wideOf(batch[i]);
        const std::size_t k = pixel::nearest({held.data(), count}, want);
        if (pixel::distance(held[k], want) < bestDistance) {
            bestDistance = pixel::distance(held[k], want);
            best = batch[k];
        }
    }
    XColor shared = best;
    shared.flags = DoRed | DoGreen | DoBlue;
    return XAllocColor(display, map, &shared) ? shared.pixel : best.pixel;
}

unsigned long allocated(Colormap map, int cells, std::uint32_t rgb)
{
    XColor c = colourOf(rgb);
    return XAllocColor(display, map, &c) ? c.pixel : nearestHeld(map, cells, rgb);
}

unsigned long pixelOf(std::uint32_t rgb)
{
    const int screen = DefaultScreen(display);
    const Visual* visual = DefaultVisual(display, screen);
    if (DefaultDepth(display, screen) == 1)
        return pixel::mono(rgb, static_cast<std::uint32_t>(BlackPixel(display, screen)),
                           static_cast<std::uint32_t>(WhitePixel(display, screen)));
    if (hasMasks(visual))
        return pixel::trueColour({static_cast<std::uint32_t>(visual->red_mask),
                                  static_cast<std::uint32_t>(visual->green_mask),
                                  static_cast<std::uint32_t>(visual->blue_mask)},
                                 rgb);
    return allocated(DefaultColormap(display, screen), visual->map_entries, rgb);
}

} // namespace

void loadColours()
{
    for (std::size_t i = 0; i < palette::all.size(); ++i) pixels[i] = pixelOf(palette::all[i]);
}

void colour(std::uint32_t rgb) { XSetForeground(display, gc, pixels[palette::entry(rgb)]); }

} // namespace hl::draw
