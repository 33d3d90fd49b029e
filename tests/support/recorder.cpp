// Records the four primitives into hl::test::ops, and the box of what each op draws.
#include "support/recorder.h"

#include "draw/draw.h"

#include <algorithm>

namespace hl {
namespace test {

// Kept in the order drawn and never emptied here, so a caller clears it between drawings.
std::vector<Op> ops;
namespace {
// Outlives a clearing of ops: a drawing that sets no colour gets the last one set.
std::uint32_t current = 0;
}

std::vector<Op> opsOf(Op::Kind kind, std::uint32_t colour)
{
    std::vector<Op> out;
    for (const Op& op : ops)
        if (op.kind == kind && op.colour == colour) out.push_back(op);
    return out;
}

Rect boxOf(const Op& op)
{
    switch (op.kind) {
    case Op::Fill:
        // x2 and y2 are sizes here: a fill of 3 by 2 at (10, 5) covers 10 to 12 and 5 to 6.
        return Rect::sized(op.x1, op.y1, op.x2, op.y2);
    case Op::Line:
        // A line's ends may come in either order.
        return {std::min(op.x1, op.x2), std::min(op.y1, op.y2), std::max(op.x1, op.x2),
                std::max(op.y1, op.y2)};
    case Op::Text:
        break;
    }
    constexpr int advance = 6, ascent = 11, descent = 1;
    // Four bytes at x 10, baseline 20, give 10 to 33 across and 9 to 21 down.
    const int width = advance * static_cast<int>(op.text.size());
    return {op.x1, op.y1 - ascent, op.x1 + width - 1, op.y1 + descent};
}

} // namespace test

namespace draw {

void colour(std::uint32_t rgb) { test::current = rgb; }
void fill(int x, int y, int w, int h)
{
    test::ops.push_back({test::Op::Fill, test::current, x, y, w, h, {}});
}
void line(int x1, int y1, int x2, int y2)
{
    test::ops.push_back({test::Op::Line, test::current, x1, y1, x2, y2, {}});
}
void text(int x, int y, std::string_view bytes)
{
    test::ops.push_back({test::Op::Text, test::current, x, y, 0, 0, std::string(bytes)});
}

} // namespace draw
} // namespace hl
