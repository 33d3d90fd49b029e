// The layout as the soak knows it, written from the zones and areas of the window: where a
// click or a key leads, what view state it leaves, and where the drawing it causes may fall.
#pragma once

#include "support/recorder.h"

#include <X11/X.h>

#include <array>
#include <string_view>

namespace routing {

using hl::test::Rect;
using hl::test::wholeWindow;

// What an event leads to: nothing, a whole-window redraw, a launch of the online book, or a
// partial redraw after a pick from the menu, from the view options, or of the plot alone.
enum class Route { Nothing, Whole, Launch, Item, Option, PlotOnly };

struct Effect {
    Route route = Route::Nothing;
    int tab = 0, item = 0, mode = 0; // of the view afterwards
    bool close = false;
};

struct View {
    int tab, item, mode;
};

[[nodiscard]] Effect afterExposure(View v);
[[nodiscard]] Effect afterPress(View v, unsigned button, int x, int y);
[[nodiscard]] Effect afterKey(View v, KeySym sym, unsigned state);

[[nodiscard]] int itemsOf(int tab);

// The areas a partial redraw of the route may draw in on the tab.
struct Areas {
    std::array<Rect, 4> rects{};
    int count = 0;
};
[[nodiscard]] Areas areasOf(Route route, int tab);

// The op lies whole inside one of the areas (text as the default font's cells: 6 pixels a
// byte, 11 rows above the baseline and 2 from it down).
[[nodiscard]] bool inside(const hl::test::Op& op, const Areas& areas);

// The page's chapter of the online book that a launch opens, with its trailing " &".
[[nodiscard]] std::string_view chapterOf(int tab);

} // namespace routing
