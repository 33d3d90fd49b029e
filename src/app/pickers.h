// The item menu and the view options that every page carries.
#pragma once

namespace hl {

extern char IM[3][47]; // the view-option texts; option 1's "$" becomes the currency sign

void Menu(); // draws the item menu of tab TB and sets MI
void Infl(); // draws the view options of tab TB and sets TF

} // namespace hl
