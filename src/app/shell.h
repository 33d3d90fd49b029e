// The view shown, the one piece of the viewer's state that clicks and keys change, and the
// drawing of each step: the whole window with the tab strip, or the parts of the page a pick
// changes.
#pragma once

#include "app/step.h"
#include "view/state.h"

namespace hl {

// The view the window shows; only take changes it.
[[nodiscard]] const View& viewShown();

// Makes the step's view the one shown and does what its change says: draws the whole window
// or the regions a pick redraws, or opens the page's chapter of the online book.
void take(const Step& step);

void drawWindow();    // an exposure: the whole window, the page of the current tab on its defaults
void refreshWindow(); // new figures: the whole window, the item and the view mode kept

} // namespace hl
