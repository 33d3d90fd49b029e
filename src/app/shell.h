// The whole-window redraw with the tab strip, and the one-time currency pass.
#pragma once

namespace hl {

void writeCurrencySigns(); // over every "$" of the label tables, once at start
void drawWindow();         // clears it, draws the tab strip and the page of the current tab
void refreshWindow();      // drawWindow for new figures, the item and the view mode kept

} // namespace hl
