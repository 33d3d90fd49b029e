// A step of the viewer: the view after a click, a key, an exposure or new figures, and what of
// the window that step changes. The transitions that make steps are pure; take (shell.h) makes
// the step's view the one shown and draws what its change names.
#pragma once

#include "view/state.h"

namespace hl {

enum class Change {
    none,    // nothing drawn
    window,  // the whole window from scratch: a tab switch, an exposure, new figures
    item,    // an item picked: the item menu, then the plot and what follows the year or series
    options, // the view options clicked: the options, then the plot
    plot,    // the plot alone, the item and view mode kept
    chapter, // the page's chapter of the online book opened; nothing drawn
    close,   // the close request; nothing drawn
    copy,    // the page copied to the clipboard; nothing drawn
};

struct Step {
    View view;
    Change change = Change::none;

    friend bool operator==(const Step&, const Step&) = default;
};

// An exposure: the page of the current tab from scratch, on its defaults.
[[nodiscard]] constexpr Step exposed(const View& v) { return {opened(v.tab), Change::window}; }

// New figures: the whole window again, the choice kept.
[[nodiscard]] constexpr Step refreshed(const View& v) { return {redrawn(v), Change::window}; }

// A tab's page from scratch, on its defaults: what its button and the arrow keys do.
[[nodiscard]] constexpr Step switchedTo(int tab) { return {opened(tab), Change::window}; }

} // namespace hl
