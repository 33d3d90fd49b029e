// An expected picture of the viewer's window: known pixels, each with the name of what put it
// there, pixels left unknown, and texts to be checked by drawing them on a scratch pixmap.
#pragma once

// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "layout_colours.h"
#include "support/rect.h"
#include "xdriver/xdriver.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace screen {

// Rectangles of the window, both ends included.
using hl::test::Rect;

struct NamedText {
    std::string what;
    xdrive::Text text;
};

// A drawing request of an expected picture, as the viewer would make it.
struct Request {
    enum Kind { fill, line, text } kind;
    int a, b, c, d; // fill: x, y, width, height; line: x0, y0, x1, y1; text: x, baseline
    std::uint32_t colour;
    std::string bytes; // of a text
};

class Expected {
  public:
    Expected(); // every pixel unknown

    void fill(std::string_view what, int x, int y, int width, int height, std::uint32_t colour);
    // A thin line with both end points. Level and upright lines are fully known, and a diagonal
    // step of one pixel is its two end points; of any other line only the end points are known
    // and the rest of its box becomes unknown.
    void line(std::string_view what, int x0, int y0, int x1, int y1, std::uint32_t colour);
    // Text over the plain background that lies at its starting point.
    void text(std::string_view what, std::string bytes, int x, int baseline, std::uint32_t colour);
    void unknown(int x, int y, int width, int height);

    [[nodiscard]] std::optional<std::uint32_t> at(int x, int y) const;
    [[nodiscard]] const std::string& what(int x, int y) const;
    [[nodiscard]] const std::vector<NamedText>& texts() const { return texts_; }
    // Every fill, line and text in the order given, and the areas made unknown.
    [[nodiscard]] const std::vector<Request>& requests() const { return requests_; }
    [[nodiscard]] const std::vector<Rect>& unknownAreas() const { return unknown_; }

  private:
    void set(int x, int y, std::int64_t colour, std::size_t name);
    std::size_t name(std::string_view what);

    std::vector<std::int64_t> colour_; // -1 where unknown
    std::vector<std::size_t> what_;
    std::vector<std::string> names_;
    std::vector<NamedText> texts_;
    std::vector<Request> requests_;
    std::vector<Rect> unknown_;
};

// The expected picture drawn by its requests on a pixmap of the server, in a fresh GC with
// the server's default font, and read back: how that server draws what the viewer asks for,
// sloped lines included. The server's default visual must be 24-bit TrueColor.
xdrive::Picture drawnOn(xdrive::Server& server, const Expected& expected);

// The shot equals the picture everywhere but in the expected picture's unknown areas.
::testing::AssertionResult samePixels(const xdrive::Picture& shot, const xdrive::Picture& drawn,
                                      const Expected& expected);

constexpr Rect wholeWindow = Rect::sized(0, 0, xdrive::windowWidth, xdrive::windowHeight);

// The shot agrees with every known pixel and every text of the expected picture in the area.
::testing::AssertionResult looksLike(xdrive::Server& server, const xdrive::Picture& shot,
                                     const Expected& expected, Rect area = wholeWindow);

// The shot shows the text exactly as the default font draws it.
::testing::AssertionResult shows(xdrive::Server& server, const xdrive::Picture& shot,
                                 const xdrive::Text& text);

// A text as its bytes, with the ones that are not printable ASCII as \xNN.
std::string printable(std::string_view bytes);

} // namespace screen
