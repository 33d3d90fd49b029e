// Building expected pictures and comparing shots with them.
#include "expected.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace screen {
namespace {

// Keeps a picture in two forms at once: a grid of known colours, each with the name of its source,
// and the ordered list of drawing requests. Both are filled by the same calls, and later calls
// paint over earlier ones. looksLike checks a shot against the grid and has each text compared
// separately, while drawnOn replays the requests on a pixmap whose pixels samePixels then compares
// with the shot. Backgrounds have to be filled before the text that lies on them.
constexpr int windowWidth = xdrive::windowWidth;
constexpr int windowHeight = xdrive::windowHeight;

std::string hex(std::uint32_t rgb)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", rgb);
    return text;
}

} // namespace

Expected::Expected()
    : colour_(static_cast<std::size_t>(windowWidth * windowHeight), -1),
      what_(static_cast<std::size_t>(windowWidth * windowHeight), 0), names_{"nothing known"}
{
}

std::size_t Expected::name(std::string_view what)
{
    // Each name is stored once and pixels hold its index, which stays valid as the list grows.
    // Index 0 is the constructor's "nothing known", the one unknown() writes.
    auto found = std::find(names_.begin(), names_.end(), what);
    if (found != names_.end()) return static_cast<std::size_t>(found - names_.begin());
    names_.emplace_back(what);
    return names_.size() - 1;
}

void Expected::set(int x, int y, std::int64_t colour, std::size_t name)
{
    // Clipping happens here, pixel by pixel, so callers may pass shapes that reach past the window
    // edge.
    if (x < 0 || x >= windowWidth || y < 0 || y >= windowHeight) return;
    auto i = static_cast<std::size_t>(y * windowWidth + x);
    colour_[i] = colour;
    what_[i] = name;
}

void Expected::fill(std::string_view what, int x, int y, int width, int height,
                    std::uint32_t colour)
{
    requests_.push_back({Request::fill, x, y, width, height, colour, {}});
    std::size_t n = name(what);
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column) set(column, row, colour, n);
}

void Expected::line(std::string_view what, int x0, int y0, int x1, int y1, std::uint32_t colour)
{
    requests_.push_back({Request::line, x0, y0, x1, y1, colour, {}});
    std::size_t n = name(what);
    bool straight = x0 == x1 || y0 == y1;
    // From (67, 266) to (68, 265) is such a step: no pixel lies between its ends, so the rest of
    // its box keeps what it had.
    bool step = std::abs(x1 - x0) <= 1 && std::abs(y1 - y0) <= 1; // just its two end points
    // The box of a longer sloped line is made unknown first and the end points are set after it;
    // the other way round they would be wiped out.
    if (!step || straight)
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
                set(x, y, straight ? std::int64_t{colour} : -1, n);
    set(x0, y0, colour, n);
    set(x1, y1, colour, n);
}

void Expected::text(std::string_view what, std::string bytes, int x, int baseline,
                    std::uint32_t colour)
{
    // The pixel just above the baseline at the text's start stands for the whole background, so
    // the fill beneath must already have been made and the point must lie inside the window.
    auto background = at(x, baseline - 1);
    if (!background) throw std::logic_error("text on an unknown background: " + printable(bytes));
    requests_.push_back({Request::text, x, baseline, 0, 0, colour, bytes});
    // The request above copies the bytes, so it has to come before they are moved from here.
    texts_.push_back({std::string(what), {std::move(bytes), x, baseline, colour, *background}});
}

void Expected::unknown(int x, int y, int width, int height)
{
    // The rectangle is kept for samePixels and the grid is cleared for looksLike. A later fill
    // makes the grid known again, but the rectangle stays excluded in samePixels.
    unknown_.push_back(Rect::sized(x, y, width, height));
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column) set(column, row, -1, 0);
}

std::optional<std::uint32_t> Expected::at(int x, int y) const
{
    auto c = colour_[static_cast<std::size_t>(y * windowWidth + x)];
    if (c < 0) return std::nullopt;
    return static_cast<std::uint32_t>(c);
}

const std::string& Expected::what(int x, int y) const
{
    return names_[what_[static_cast<std::size_t>(y * windowWidth + x)]];
}

::testing::AssertionResult looksLike(xdrive::Server& server, const xdrive::Picture& shot,
                                     const Expected& expected, Rect area)
{
    auto font = xdrive::defaultFont(server);
    std::vector<const NamedText*> texts;
    std::vector<bool> inText(static_cast<std::size_t>(windowWidth * windowHeight), false);
    for (const auto& t : expected.texts()) {
        const xdrive::Box drawn = xdrive::textBox(font, t.text);
        const Rect box = Rect::sized(drawn.x, drawn.y, drawn.width, drawn.height);
        // A text that touches the area at all is compared whole, even where it reaches outside the
        // area.
        if (!box.overlaps(area)) continue;
        texts.push_back(&t);
        // The box is cut to the window because its pixels index a window-sized array.
        for (int y = std::max(box.top, 0); y <= std::min(box.bottom, windowHeight - 1); ++y)
            for (int x = std::max(box.left, 0); x <= std::min(box.right, windowWidth - 1); ++x)
                inText[static_cast<std::size_t>(y * windowWidth + x)] = true;
    }
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x) {
            // Unknown pixels pass, and so do those in a text's box: the grid holds only the
            // background there, which the glyphs cover. The text comparison below checks them
            // instead.
            auto want = expected.at(x, y);
            if (!want || shot.at(x, y) == *want ||
                inText[static_cast<std::size_t>(y * windowWidth + x)])
                continue;
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is " << hex(shot.at(x, y)) << ", expected "
                   << hex(*want) << " (" << expected.what(x, y) << ")";
        }
    for (const NamedText* t : texts)
        if (auto mismatch = xdrive::compareText(server, shot, t->text))
            return ::testing::AssertionFailure()
                   << t->what << " \"" << printable(t->text.bytes) << "\" at (" << t->text.x << ", "
                   << t->text.baseline << ") in " << hex(t->text.colour) << ": "
                   << mismatch->describe();
    return ::testing::AssertionSuccess();
}

xdrive::Picture drawnOn(xdrive::Server& server, const Expected& expected)
{
    Display* dpy = server.display();
    Pixmap pixmap = XCreatePixmap(dpy, server.root(), windowWidth, windowHeight, 24);
    GC gc = XCreateGC(dpy, pixmap, 0, nullptr);
    // A new pixmap's contents are undefined, so whatever the requests don't paint must be among
    // the unknown areas for samePixels to give a steady result. The replay keeps the given order,
    // since later requests cover earlier ones.
    for (const Request& r : expected.requests()) {
        XSetForeground(dpy, gc, r.colour);
        switch (r.kind) {
        case Request::fill:
            XFillRectangle(dpy, pixmap, gc, r.a, r.b, static_cast<unsigned>(r.c),
                           static_cast<unsigned>(r.d));
            break;
        case Request::line:
            XDrawLine(dpy, pixmap, gc, r.a, r.b, r.c, r.d);
            break;
        case Request::text:
            XDrawString(dpy, pixmap, gc, r.a, r.b, r.bytes.data(),
                        static_cast<int>(r.bytes.size()));
            break;
        }
    }
    xdrive::Picture drawn = xdrive::grab(server, pixmap, 0, 0, windowWidth, windowHeight);
    XFreeGC(dpy, gc);
    XFreePixmap(dpy, pixmap);
    // X errors arrive after the requests that caused them, so this check follows all the drawing;
    // the GC and pixmap are already freed when it throws.
    if (int code = server.syncErrors())
        throw xdrive::Failure("drawing the expected picture failed with X error " +
                              std::to_string(code));
    return drawn;
}

::testing::AssertionResult samePixels(const xdrive::Picture& shot, const xdrive::Picture& drawn,
                                      const Expected& expected)
{
    // Only areas passed to unknown() are skipped. The box of a sloped line is compared too,
    // because the pixmap holds the line as the server drew it.
    auto unknown = [&](int x, int y) {
        for (const Rect& b : expected.unknownAreas())
            if (b.holds(x, y)) return true;
        return false;
    };
    long differ = 0;
    int firstX = 0, firstY = 0;
    for (int y = 0; y < windowHeight; ++y)
        for (int x = 0; x < windowWidth; ++x) {
            if (shot.at(x, y) == drawn.at(x, y) || unknown(x, y)) continue;
            // The count runs on over the whole window, but only the first difference, the topmost
            // and then leftmost, is kept for the message.
            if (differ++ == 0) firstX = x, firstY = y;
        }
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differ << " pixels differ, the first (" << firstX << ", " << firstY << ") is "
           << hex(shot.at(firstX, firstY)) << ", drawn " << hex(drawn.at(firstX, firstY)) << " ("
           << expected.what(firstX, firstY) << ")";
}

::testing::AssertionResult shows(xdrive::Server& server, const xdrive::Picture& shot,
                                 const xdrive::Text& text)
{
    if (auto mismatch = xdrive::compareText(server, shot, text))
        return ::testing::AssertionFailure()
               << "\"" << printable(text.bytes) << "\" at (" << text.x << ", " << text.baseline
               << "): " << mismatch->describe();
    return ::testing::AssertionSuccess();
}

std::string printable(std::string_view bytes)
{
    std::string out;
    for (char c : bytes) {
        // Where char is signed, a byte such as 0xE9 would be negative and print with leading FFs;
        // as unsigned it gives \xE9.
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", b);
            out += code;
        }
    }
    return out;
}

} // namespace screen
