// The keys of the viewer, each the click it stands for.
#include "app/keys.h"

#include "app/click.h"
#include "app/clipboard.h"
#include "app/events.h"
#include "data/catalogue.h"
#include "view/pickers.h"
#include "view/state.h"

#include <X11/keysym.h>

#include <array>

namespace hl {
namespace {

void clickAt(Point p)
{
    pressX = p.x;
    pressY = p.y;
    routeClick();
}

int around(int v, int step, int count) { return (v + step + count) % count; }

void tab(int step) { clickAt(tabPoint(around(currentTab, step, tabCount))); }

void item(int step) { clickAt(itemPoint(around(menuItem, step, itemCount(currentTab)))); }

void option(int i)
{
    if (i < optionCount()) clickAt(optionPoint(i));
}

void askToClose() { closeRequested = true; }

using Action = void (*)();
struct Binding {
    KeySym sym;
    Action action;
};

// clang-format off
constexpr std::array<Binding, 13> keys{{
    {XK_Right, [] { tab(1); }},   {XK_Left, [] { tab(-1); }},
    {XK_Down, [] { item(1); }},   {XK_Up, [] { item(-1); }},
    {XK_1, [] { option(0); }},    {XK_KP_1, [] { option(0); }},
    {XK_2, [] { option(1); }},    {XK_KP_2, [] { option(1); }},
    {XK_3, [] { option(2); }},    {XK_KP_3, [] { option(2); }},
    {XK_q, askToClose},           {XK_Q, askToClose},
    {XK_Escape, askToClose},
}};
// clang-format on

// Shift, Caps Lock and Num Lock only choose the keysym; these make another key of it.
constexpr unsigned chordMask = ControlMask | Mod1Mask;

} // namespace

void pressKey(KeySym sym, unsigned state)
{
    const unsigned chord = state & chordMask;
    if (chord == ControlMask && (sym == XK_q || sym == XK_Q)) askToClose();
    if (chord == ControlMask && (sym == XK_c || sym == XK_C))
        clipboard::copy(currentTab, menuItem, viewMode);
    if (chord) return;
    for (const Binding& key : keys)
        if (key.sym == sym) key.action();
}

} // namespace hl
