// The keys of the viewer: a table of keysyms and the steps they take.
#include "app/keys.h"

#include "app/click.h"
#include "app/clipboard.h"
#include "app/events.h"
#include "app/shell.h"
#include "data/catalogue.h"
#include "view/pickers.h"

#include <X11/keysym.h>

#include <array>

namespace hl {
namespace {

// Adding count before the remainder keeps a step back from going negative: from entry 0 of 5, step
// -1 gives (0 - 1 + 5) % 5 = 4, the last one. count must be above zero, and step no lower than
// -count.
int around(int v, int step, int count) { return (v + step + count) % count; }

Step tab(const View& v, int step) { return switchedTo(around(v.tab, step, tabCount)); }

Step item(const View& v, int step) { return itemPicked(v, around(v.item, step, itemCount(v.tab))); }

Step option(const View& v, int i)
{
    // The number keys are bound on every page, so an index past the page's options leaves the view
    // as it is: with two options, key 3 (i = 2) does nothing.
    if (i < optionCount(v.tab)) return optionPicked(v, i);
    return {v, Change::none};
}

Step close(const View& v) { return {v, Change::close}; }

using Action = Step (*)(const View&);
struct Binding {
    // Matched exactly, so a letter needs an entry for each case.
    KeySym sym;
    Action action;
};

// clang-format off
constexpr std::array<Binding, 13> keys{{
    {XK_Right, [](const View& v) { return tab(v, 1); }},
    {XK_Left, [](const View& v) { return tab(v, -1); }},
    {XK_Down, [](const View& v) { return item(v, 1); }},
    {XK_Up, [](const View& v) { return item(v, -1); }},
    {XK_1, [](const View& v) { return option(v, 0); }},
    {XK_KP_1, [](const View& v) { return option(v, 0); }},
    {XK_2, [](const View& v) { return option(v, 1); }},
    {XK_KP_2, [](const View& v) { return option(v, 1); }},
    {XK_3, [](const View& v) { return option(v, 2); }},
    {XK_KP_3, [](const View& v) { return option(v, 2); }},
    {XK_q, close}, {XK_Q, close}, {XK_Escape, close},
}};
// clang-format on

// Shift, Caps Lock and Num Lock only choose the keysym; these make another key of it.
constexpr unsigned chordMask = ControlMask | Mod1Mask;

} // namespace

Step pressed(const View& v, KeySym sym, unsigned state)
{
    const unsigned chord = state & chordMask;
    // Compared for equality, so Ctrl+Alt+Q is no close; the Control chords must be tested before
    // the line that drops every chord.
    if (chord == ControlMask && (sym == XK_q || sym == XK_Q)) return close(v);
    if (chord == ControlMask && (sym == XK_c || sym == XK_C)) return {v, Change::copy};
    // Without this, Ctrl+1 or Alt+Right would act as the bare key through the table.
    if (chord) return {v, Change::none};
    for (const Binding& key : keys)
        if (key.sym == sym) return key.action(v);
    return {v, Change::none};
}

void pressKey(KeySym sym, unsigned state)
{
    const Step step = pressed(viewShown(), sym, state);
    if (step.change == Change::close) closeRequested = true;
    // A copy step carries the view unchanged, so these are the tab, item and mode on screen.
    if (step.change == Change::copy) clipboard::copy(step.view.tab, step.view.item, step.view.mode);
    take(step);
}

} // namespace hl
