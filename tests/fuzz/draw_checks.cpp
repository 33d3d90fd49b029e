// The checks walk a draw in order, keeping the plot area the page last cleared.
#include "draw_checks.h"

#include "breach.h"
#include "draw/palette.h"

#include <cstdio>
#include <optional>
#include <string>

namespace hl::fuzz {
namespace {

constexpr int statisticsX = 92, traceKeyX = 184; // Balances page

using test::boxOf;
using test::Rect;

std::string describe(const test::Op& op)
{
    char text[160];
    const char* kind = op.kind == test::Op::Fill   ? "fill"
                       : op.kind == test::Op::Line ? "line"
                                                   : "text";
    if (op.kind == test::Op::Text)
        std::snprintf(text, sizeof text, "text at (%d, %d) in 0x%06X, %zu bytes \"%.40s\"", op.x1,
                      op.y1, op.colour, op.text.size(), op.text.c_str());
    else
        std::snprintf(text, sizeof text, "%s (%d, %d, %d, %d) in 0x%06X", kind, op.x1, op.y1, op.x2,
                      op.y2, op.colour);
    return text;
}

// Where each page's plot area is filled black: the series grid, the Balances plot.
bool clearsPlot(const test::Op& op, int tab)
{
    const int left = tab == 0 ? 67 : 79;
    return op.kind == test::Op::Fill && op.colour == palette::black && op.x1 == left && op.y1 == 66;
}

// The series page's energy-scale strip: red lines after it are its scale, not a trace.
bool clearsEnergyStrip(const test::Op& op, int tab)
{
    return tab != 0 && op.kind == test::Op::Fill && op.colour == palette::black && op.x1 == 285;
}

// A grid line drawn whole along the outside of the plot area's right or bottom edge repaints
// that column or row too, so a trace may end on it.
void growByGrid(Rect& area, const test::Op& op)
{
    if (op.kind != test::Op::Line || op.colour != palette::grid) return;
    const Rect b = boxOf(op);
    if (b.left == area.right + 1 && b.right == b.left && b.top <= area.top &&
        b.bottom >= area.bottom)
        area.right = b.left;
    else if (b.top == area.bottom + 1 && b.bottom == b.top && b.left <= area.left &&
             b.right >= area.right)
        area.bottom = b.top;
}

bool isTraceColour(std::uint32_t c, int tab)
{
    if (tab == 0)
        return c == palette::blue || c == palette::pink || c == palette::green || c == palette::red;
    return c == palette::green || c == palette::yellow || c == palette::red;
}

} // namespace

void checkDraw(const std::vector<test::Op>& ops, int tab)
{
    constexpr Rect window = test::wholeWindow;
    std::optional<Rect> plot;
    bool energyScale = false;
    for (const test::Op& op : ops) {
        const Rect box = boxOf(op);
        if ((op.kind == test::Op::Fill && (op.x2 < 0 || op.y2 < 0)) || !window.holds(box))
            breach(describe(op) + " is not inside the 640x480 window");
        if (clearsPlot(op, tab)) {
            plot = box;
            energyScale = false;
            continue;
        }
        if (clearsEnergyStrip(op, tab)) energyScale = true;
        if (plot) growByGrid(*plot, op);
        if (tab == 0 && op.kind == test::Op::Text && op.x1 == statisticsX && box.right >= traceKeyX)
            breach("statistic " + describe(op) + " reaches x 184, the trace key");
        const bool trace = op.kind == test::Op::Line && isTraceColour(op.colour, tab) &&
                           !(energyScale && op.colour == palette::red);
        if (trace && !plot)
            breach("trace segment " + describe(op) + " before the plot area is cleared");
        if (trace && !plot->holds(box))
            breach("trace segment " + describe(op) + " outside the plot area cleared before it");
    }
}

} // namespace hl::fuzz
