// The view: what the window shows, as one value. A click and a key turn one view into the
// next (app/click.h, app/keys.h); the pages draw a view and decide nothing.
#pragma once

namespace hl {

struct View {
    int tab = 0; // 0 Balances, 1 Income ... 7 Analysis
    int item =
        0; // the chosen item of the tab's menu, from 0; on the Balances page the year less 1991
    int mode = 1; // 0 as recorded, 1 inflation-corrected, 2 both (series pages only)
    // What the pickers show in colour. Usually the chosen item and the chosen option alone; but
    // a click in the menu's zone on no item lights none (and chooses item 0), and a press on
    // the row two options' bands share lights both (and chooses the later).
    bool itemLit = true;
    unsigned optionsLit = 1u << 1; // one bit per option, option 0 the lowest

    friend bool operator==(const View&, const View&) = default;
};

// A page drawn from scratch, on a tab switch or an exposure: item 0, inflation-corrected.
[[nodiscard]] constexpr View opened(int tab) { return View{.tab = tab}; }

// The same choice drawn from scratch again, as for new figures: the chosen entries alone lit.
[[nodiscard]] constexpr View redrawn(View v)
{
    v.itemLit = true;
    v.optionsLit = 1u << v.mode;
    return v;
}

} // namespace hl
