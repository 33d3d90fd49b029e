// The zones of the window and the areas each redraw may touch, from the layout's coordinates.
#include "layout.h"

#include "support/page_layout.h"

#include <X11/keysym.h>

namespace routing {
namespace {

constexpr int itemCount[8] = {11, 6, 6, 5, 6, 7, 5, 8};
constexpr int menuLastRow[8] = {268, 182, 182, 182, 182, 200, 168, 218};

bool in(int v, int lo, int hi) { return lo <= v && v <= hi; }

Effect same(View v, Route r) { return {r, v.tab, v.item, v.mode, false}; }
Effect whole(int tab) { return {Route::Whole, tab, 0, 1, false}; }

// Item k of the menu is chosen by rows 76 + 18k to 93 + 18k; a row in no band chooses item 0.
int itemAt(int tab, int y)
{
    for (int k = 0; k < itemCount[tab]; ++k)
        if (in(y, 76 + 18 * k, 93 + 18 * k)) return k;
    return 0;
}

// Option i is chosen by the 19 rows up to its reference row; on a shared row the later wins,
// and a row in no band leaves the inflation-corrected view.
int optionAt(int tab, int y)
{
    const int first = tab == 0 ? 404 : 321, count = tab == 0 ? 2 : 3;
    int mode = 1;
    for (int i = 0; i < count; ++i)
        if (in(y, first + 18 * i - 18, first + 18 * i)) mode = i;
    return mode;
}

Effect pickItem(View v, int item) { return {Route::Item, v.tab, item, v.mode, false}; }
Effect pickOption(View v, int mode) { return {Route::Option, v.tab, v.item, mode, false}; }

} // namespace

int itemsOf(int tab) { return itemCount[tab]; }

Effect afterExposure(View v) { return whole(v.tab); }

Effect afterPress(View v, unsigned button, int x, int y)
{
    if (button != Button1) return same(v, Route::Nothing);
    if (in(y, hl::test::tabs::top, hl::test::tabs::bottom)) {
        for (int i = 0; i < hl::test::tabs::count; ++i)
            if (in(x, hl::test::tabs::firstSwitching(i), hl::test::tabs::right(i))) return whole(i);
        return same(v, Route::Nothing);
    }
    if (in(x, 35, 449) && in(y, 438, 447)) return same(v, Route::Launch);
    if (in(x, 335, 499) && in(y, 75, menuLastRow[v.tab])) return pickItem(v, itemAt(v.tab, y));
    if (!in(x, 34, 290)) return same(v, Route::Nothing);
    const bool band = v.tab == 0 ? in(y, 392, 420) : in(y, 310, 355);
    return band ? pickOption(v, optionAt(v.tab, y)) : same(v, Route::PlotOnly);
}

Effect afterKey(View v, KeySym sym, unsigned state)
{
    const unsigned chord = state & (ControlMask | Mod1Mask);
    const bool q = sym == XK_q || sym == XK_Q;
    Effect nothing = same(v, Route::Nothing);
    if (chord == ControlMask && q) nothing.close = true;
    if (chord) return nothing;
    const int n = itemCount[v.tab], options = v.tab == 0 ? 2 : 3;
    switch (sym) {
    case XK_Right:
        return whole((v.tab + 1) % 8);
    case XK_Left:
        return whole((v.tab + 7) % 8);
    case XK_Down:
        return pickItem(v, (v.item + 1) % n);
    case XK_Up:
        return pickItem(v, (v.item + n - 1) % n);
    case XK_1:
    case XK_KP_1:
        return pickOption(v, 0);
    case XK_2:
    case XK_KP_2:
        return pickOption(v, 1);
    case XK_3:
    case XK_KP_3:
        return options > 2 ? pickOption(v, 2) : nothing;
    case XK_q:
    case XK_Q:
    case XK_Escape:
        nothing.close = true;
        return nothing;
    default:
        return nothing;
    }
}

Areas areasOf(Route route, int tab)
{
    Areas a;
    auto add = [&a](Rect r) { a.rects[a.count++] = r; };
    if (tab == 0) {
        add({67, 66, 434, 271});  // the plot area, its grid, limit line and traces
        add({91, 309, 163, 378}); // the statistic values
        if (route == Route::Item) {
            add({67, 272, 434, 296}); // the month axis, whose year may have another length
            add({465, 80, 499, 272}); // the year menu
        }
        if (route == Route::Option) add({34, 391, 291, 421});
        return a;
    }
    add({79, 66, 279, 266});                // the plot area, its grid and traces
    if (tab == 4) add({285, 60, 324, 272}); // the energy scale strip and its labels
    if (route == Route::Item) {
        add({335, 80, 499, 92 + 18 * (itemCount[tab] - 1)}); // the item menu
        if (tab == 7) add({34, 60, 75, 272});                // the money scale and its labels
    }
    if (route == Route::Option) add({34, 308, 291, 356});
    return a;
}

bool inside(const hl::test::Op& op, const Areas& areas)
{
    using hl::test::Op;
    if (op.kind == Op::Fill && (op.x2 <= 0 || op.y2 <= 0)) return false;
    const Rect box = hl::test::boxOf(op);
    for (int i = 0; i < areas.count; ++i)
        if (areas.rects[i].holds(box)) return true;
    return false;
}

std::string_view chapterOf(int tab)
{
    constexpr std::string_view chapters[8] = {
        "chap06/savlim.html#applet &", "chap05.html#income_total &", "chap05.html#taxation &",
        "chap05.html#fixedcosts &",    "chap05.html#utils &",        "chap05.html#carcost &",
        "chap05.html#summary &",       "chap05.html#analysis &"};
    return chapters[tab];
}

} // namespace routing
