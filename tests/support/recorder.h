// A recording implementation of the four drawing primitives, for checking what a routine
// draws, in what order and colour, without a display.
#pragma once

#include "support/rect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hl::test {

struct Op {
    enum Kind { Fill, Line, Text } kind;
    std::uint32_t colour;
    int x1, y1, x2, y2; // a fill's x, y, width, height; a text's x and baseline in x1, y1
    std::string text;
};

extern std::vector<Op> ops;

// The recorded ops of one kind and colour.
std::vector<Op> opsOf(Op::Kind kind, std::uint32_t colour);

// The pixels an op may set: a fill's rectangle (none across when its width or height is not
// positive), a line's bounding box, a text as the default font's cells (6 pixels a byte, 11
// rows above the baseline, the baseline and one row below it).
[[nodiscard]] Rect boxOf(const Op& op);

} // namespace hl::test
