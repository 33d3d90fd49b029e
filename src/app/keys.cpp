// The keys of the viewer, each the click it stands for.
#include "app/keys.h"

#include "app/click.h"
#include "app/events.h"
#include "app/pickers.h"
#include "app/state.h"
#include "data/catalogue.h"

#include <X11/keysym.h>

namespace hl {
namespace {

void clickAt(Point p)
{
    mX = p.x;
    mY = p.y;
    MEH();
}

int around(int v, int step, int count) { return (v + step + count) % count; }

void tab(int step) { clickAt(tabPoint(around(TB, step, tabCount))); }

void item(int step) { clickAt(itemPoint(around(MI, step, itemCount(TB)))); }

void option(int i)
{
    if (i < optionCount()) clickAt(optionPoint(i));
}

// Shift, Caps Lock and Num Lock only choose the keysym; these make another key of it.
constexpr unsigned chordMask = ControlMask | Mod1Mask;

bool isQ(KeySym sym) { return sym == XK_q || sym == XK_Q; }

} // namespace

void pressKey(KeySym sym, unsigned state)
{
    const unsigned chord = state & chordMask;
    if (chord == ControlMask && isQ(sym)) closeRequested = true;
    if (chord) return;
    switch (sym) {
    case XK_Right:
        tab(1);
        break;
    case XK_Left:
        tab(-1);
        break;
    case XK_Down:
        item(1);
        break;
    case XK_Up:
        item(-1);
        break;
    case XK_1:
    case XK_KP_1:
        option(0);
        break;
    case XK_2:
    case XK_KP_2:
        option(1);
        break;
    case XK_3:
    case XK_KP_3:
        option(2);
        break;
    case XK_q:
    case XK_Q:
    case XK_Escape:
        closeRequested = true;
        break;
    default:
        break;
    }
}

} // namespace hl
