// The whole-window redraw with the tab strip, and the one-time currency pass.
#pragma once

namespace hl {

void prep();    // writes the currency sign over every "$" of the label tables, once
void showTab(); // clears the window, draws the tab strip and the page of tab TB

} // namespace hl
