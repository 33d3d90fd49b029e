// Drawing expected text with the default GC's font and comparing it with a grab.
#include "xdriver/text.h"

#include "xdriver/server.h"

#include <X11/Xutil.h>
#include <algorithm>
#include <cstdio>

namespace xdrive {
namespace {

Box clipped(Box box, int width, int height)
{
    int right = std::min(box.x + box.width, width), bottom = std::min(box.y + box.height, height);
    box.x = std::max(box.x, 0);
    box.y = std::max(box.y, 0);
    box.width = std::max(right - box.x, 0);
    box.height = std::max(bottom - box.y, 0);
    return box;
}

// The text's box as the server draws it on a fresh pixmap with a fresh GC (default font): the
// glyphs drawn as a mask, so that the expected picture is the same at every depth.
Picture drawOnScratch(Server& server, const Text& text, const Box& box)
{
    Display* dpy = server.display();
    Pixmap scratch = XCreatePixmap(dpy, server.root(), windowWidth, windowHeight, 1);
    GC gc = XCreateGC(dpy, scratch, 0, nullptr);
    XSetForeground(dpy, gc, 0);
    XFillRectangle(dpy, scratch, gc, 0, 0, windowWidth, windowHeight);
    XSetForeground(dpy, gc, 1);
    XDrawString(dpy, scratch, gc, text.x, text.baseline, text.bytes.data(),
                static_cast<int>(text.bytes.size()));
    Picture expected = grab(server, scratch, box.x, box.y, box.width, box.height);
    XFreeGC(dpy, gc);
    XFreePixmap(dpy, scratch);
    for (std::uint32_t& pixel : expected.pixels) pixel = pixel ? text.colour : text.background;
    return expected;
}

std::string hex(std::uint32_t rgb)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", rgb);
    return text;
}

} // namespace

FontMetrics defaultFont(Server& server)
{
    Display* dpy = server.display();
    XFontStruct* font = XQueryFont(dpy, XGContextFromGC(DefaultGC(dpy, server.screen())));
    if (!font) fail("cannot query the default GC's font");
    bool fixed = font->min_bounds.width == fontAdvance && font->max_bounds.width == fontAdvance;
    FontMetrics metrics{font->ascent, font->descent};
    XFreeFontInfo(nullptr, font, 1); // with its per-character metrics and properties
    if (!fixed)
        fail("the server's default font is not the 6-pixel \"fixed\" font; "
             "Debian's xfonts-base provides it");
    return metrics;
}

Box textBox(const FontMetrics& font, const Text& text)
{
    return {text.x, text.baseline - font.ascent, fontAdvance * static_cast<int>(text.bytes.size()),
            font.ascent + font.descent};
}

std::string Mismatch::describe() const
{
    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + hex(actual) +
           ", expected " + hex(expected);
}

std::optional<Mismatch> compareText(Server& server, const Picture& shot, const Text& text)
{
    Box box = clipped(textBox(defaultFont(server), text), shot.width, shot.height);
    Picture expected = drawOnScratch(server, text, box);
    Precision shown = precision(server);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
            if (!shown.same(expected.at(x, y), shot.at(box.x + x, box.y + y)))
                return Mismatch{box.x + x, box.y + y, expected.at(x, y),
                                shot.at(box.x + x, box.y + y)};
    return std::nullopt;
}

} // namespace xdrive
