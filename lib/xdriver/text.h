// Expected text: the same bytes drawn with the server's default font on a scratch pixmap.
#pragma once

#include "xdriver/picture.h"

#include <cstdint>
#include <optional>
#include <string>

namespace xdrive {

class Server;

// The layout of every text assumes this advance; the server's default font "fixed" has it.
constexpr int fontAdvance = 6;

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
};

// Metrics of the default GC's font; throws unless it is a 6-pixel fixed-width font.
FontMetrics defaultFont(Server& server);

// Bytes drawn in a colour with the left end of their baseline at (x, baseline), over a
// background of one colour.
struct Text {
    std::string bytes;
    int x = 0;
    int baseline = 0;
    std::uint32_t colour = 0xFFFFFF;
    std::uint32_t background = 0x000000;
};

// The text's box: x to x + 6n - 1, baseline - ascent to baseline + descent - 1.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
Box textBox(const FontMetrics& font, const Text& text);

struct Mismatch {
    int x = 0;
    int y = 0;
    std::uint32_t expected = 0;
    std::uint32_t actual = 0;
    [[nodiscard]] std::string describe() const;
};

// Draws the text on a scratch window-sized pixmap, and compares the text's box there, in the
// text's colour over its background, with the same box of the shot; returns the first pixel
// that differs beyond the precision of the server's screen (none at 24 bits).
std::optional<Mismatch> compareText(Server& server, const Picture& shot, const Text& text);

} // namespace xdrive
