// The tab strip along the top of the window: one button per tab. Its geometry is written here
// once, for the drawing and for the clicks.
#pragma once

namespace hl::tabStrip {

// The buttons' rows; every click in them belongs to the strip, on a button or not.
constexpr int top = 17, bottom = 37;
constexpr int buttonWidth = 61;
constexpr int labelBaseline = 32;

// Button i is drawn from this column to buttonRight(i).
[[nodiscard]] constexpr int buttonLeft(int i) { return 34 + 73 * i; }
[[nodiscard]] constexpr int buttonRight(int i) { return buttonLeft(i) + buttonWidth - 1; }
// A click switches to tab i from the column after the button's left edge to its right edge:
// the left edge is drawn, but a click on it does nothing.
[[nodiscard]] constexpr int clickLeft(int i) { return buttonLeft(i) + 1; }

} // namespace hl::tabStrip

namespace hl {

// The buttons in grid grey, every label in text grey but the current tab's, in white.
void drawTabStrip(int currentTab);

} // namespace hl
