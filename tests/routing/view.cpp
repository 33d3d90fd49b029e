// Actions on the routing under test, and what they did.
#include "view.h"

#include "app/events.h"
#include "app/shell.h"

#include <X11/Xlib.h>

namespace hl::test {

bool operator==(const Op& a, const Op& b)
{
    return a.kind == b.kind && a.colour == b.colour && a.x1 == b.x1 && a.y1 == b.y1 &&
           a.x2 == b.x2 && a.y2 == b.y2 && a.text == b.text;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in Op's namespace.
void PrintTo(const Op& op, std::ostream* os)
{
    // Indexed by op.kind, so the names must keep the order of Op's kinds.
    static const char* const kinds[] = {"fill", "line", "text"};
    *os << kinds[op.kind] << " #" << std::hex << op.colour << std::dec << " " << op.x1 << ","
        << op.y1 << " " << op.x2 << "," << op.y2 << " \"" << op.text << "\"";
}

} // namespace hl::test

namespace routing {

Outcome outcomeOf(const std::function<void()>& action)
{
    hl::test::ops.clear();
    hl::closeRequested = false;
    action();
    const hl::View& v = hl::viewShown();
    // The operations are copied out, so the outcome outlives the next clearing of the record.
    return {hl::test::ops, v.tab, v.item, v.mode, hl::closeRequested};
}

void press(int x, int y, unsigned button, unsigned state)
{
    XEvent ev{};
    ev.xbutton.type = ButtonPress;
    ev.xbutton.button = button;
    ev.xbutton.state = state;
    ev.xbutton.x = x;
    ev.xbutton.y = y;
    hl::handle(ev);
}

void expose()
{
    // Zeroed, so count is 0, which in X marks the last exposure of a series.
    XEvent ev{};
    ev.xexpose.type = Expose;
    ev.xexpose.width = 640;
    ev.xexpose.height = 480;
    hl::handle(ev);
}

} // namespace routing
