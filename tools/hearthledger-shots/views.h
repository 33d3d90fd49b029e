// The views a picture can show, named on the command line, and the clicks that reach each one
// from a page drawn from scratch.
#pragma once

#include <string>
#include <string_view>

namespace hl::shots {

constexpr int pageCount = 8;
constexpr int modeCount = 3; // 0 as recorded, 1 inflation-corrected, 2 both

// A tab (0 Balances ... 7 Analysis), an item of its menu (on Balances the year less 1991)
// and a view mode.
struct View {
    int tab = 0;
    int item = 0;
    int mode = 1;
};

struct Point {
    int x = 0;
    int y = 0;
};

// "TAB:ITEM[:MODE]": TAB a page name or 0 to 7; ITEM a menu label in any case with or without
// its punctuation and spaces, a data file name without ".dat", a year on Balances, or the
// item's number; MODE recorded, corrected or both, or 0 to 2 (corrected when left out).
// Throws std::invalid_argument saying what is wrong.
[[nodiscard]] View parseView(std::string_view text);

[[nodiscard]] std::string_view pageName(int tab);     // "balances" ... "analysis"
[[nodiscard]] std::string pageFile(int tab);          // "balances.png"
[[nodiscard]] std::string viewFile(const View& view); // "utilities-gas-both.png"

// Window points of the clicks, each inside its zone of the click routing.
[[nodiscard]] Point tabButton(int tab);            // switches to the tab, drawn from scratch
[[nodiscard]] Point menuItem(int item);            // picks the item, redraws the plot
[[nodiscard]] Point viewOption(int tab, int mode); // picks the view mode, redraws the plot

} // namespace hl::shots
