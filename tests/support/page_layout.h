// The tab strip above every page as the layout places it: the tests' own copy of its numbers,
// written once for every test folder, never taken from the viewer's code.
#pragma once

namespace hl::test::tabs {

constexpr int count = 8;
// Button i's leftmost column is 34 + 73i; the button is 61 columns wide and 21 rows high, from
// row 17 to row 37.
constexpr int pitch = 73;
constexpr int width = 61;
constexpr int height = 21;
constexpr int top = 17;
constexpr int bottom = top + height - 1;

// Columns of button i: the leftmost is drawn but switches nothing; a press from the next one to
// the rightmost switches to the tab.
constexpr int left(int tab) { return 34 + pitch * tab; }
constexpr int firstSwitching(int tab) { return left(tab) + 1; }
constexpr int right(int tab) { return left(tab) + width - 1; }

// Where a test presses button i: the middle of the button.
constexpr int middleX(int tab) { return left(tab) + 30; }
constexpr int middleY = 27;

} // namespace hl::test::tabs
