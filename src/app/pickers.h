// The item menu and the view options that every page carries.
#pragma once

namespace hl {

extern char IM[3][47]; // the view-option texts; option 1's "$" becomes the currency sign

void Menu(); // draws the item menu of tab TB and sets MI
void Infl(); // draws the view options of tab TB and sets TF

[[nodiscard]] int optionCount(); // view options of tab TB: 2 on the Balances page, else 3
// A row of mY that chooses item k alone, or option i of tab TB alone (no shared row).
[[nodiscard]] int itemRow(int k);
[[nodiscard]] int optionRow(int i);

} // namespace hl
