// Records the four primitives into hl::test::ops.
#include "recorder.h"

#include "draw/draw.h"

namespace hl {
namespace test {

std::vector<Op> ops;
namespace {
// Set by colour() and copied into each op at the moment it is drawn, so a later colour change
// leaves recorded ops as they were.
std::uint32_t current = 0;
}

// Returns copies in drawing order, which stay valid when ops is cleared.
std::vector<Op> opsOf(Op::Kind kind, std::uint32_t colour)
{
    std::vector<Op> out;
    for (const Op& op : ops)
        if (op.kind == kind && op.colour == colour) out.push_back(op);
    return out;
}

} // namespace test

namespace draw {

void colour(std::uint32_t rgb) { test::current = rgb; }
void fill(int x, int y, int w, int h)
{
    // For a fill, the slots of a line's end point hold width and height.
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
