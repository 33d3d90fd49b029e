// Click routing: what a button-1 press at (pressX, pressY) means.
#pragma once

namespace hl {

void routeClick();     // tab strip, link line, or on to routePageClick
void routePageClick(); // item menu, view options and plot of the current page

// A window point inside a zone, where a click does what the zone is for; the keys click there.
struct Point {
    int x, y;
};
[[nodiscard]] Point tabPoint(int tab);       // on tab button tab
[[nodiscard]] Point itemPoint(int item);     // in the menu zone, on the item's band
[[nodiscard]] Point optionPoint(int option); // in the options band, on the option's rows alone

} // namespace hl
