// The item menu and the view options that every page carries, drawn as the view has them, and
// the rows where a press picks each entry.
#pragma once

#include "view/state.h"

#include <string_view>

namespace hl {

void drawItemMenu(const View& v);    // the tab's items, the chosen one green when it is lit
void drawViewOptions(const View& v); // the tab's options, each lit one in its colour

[[nodiscard]] int optionCount(int tab);           // 2 on the Balances page, else 3
[[nodiscard]] std::string_view optionText(int i); // as drawn, the currency sign in ISO 8859-1

// Whether a press on row y falls in the band of item k, or of option i of the tab. Each band
// ends two rows below its text's baseline; an item's is 18 rows and adjoins the next, an
// option's is 19, so that neighbouring options share one row.
[[nodiscard]] bool inItemBand(int k, int y);
[[nodiscard]] bool inOptionBand(int tab, int i, int y);

// The baseline of item k's label.
[[nodiscard]] int itemBaseline(int k);

} // namespace hl
