// The item menu and the view options that every page carries.
#pragma once

namespace hl {

// Option 1's "$" becomes the currency sign.
extern char viewOptionTexts[3][47];

void drawItemMenu();    // of the current tab; sets menuItem
void drawViewOptions(); // of the current tab; sets viewMode

[[nodiscard]] int optionCount(); // of the current tab: 2 on the Balances page, else 3
// A row where a press chooses item k alone, or option i of the current tab alone (no row that
// two bands share).
[[nodiscard]] int itemRow(int k);
[[nodiscard]] int optionRow(int i);

} // namespace hl
