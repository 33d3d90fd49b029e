// What the primitives draw on, and the box of what they drew, for the enlarged window.
#pragma once

#include <X11/Xlib.h>

namespace hl::draw {

// The pixmap of the 1x picture at a zoom above 1; None at 1x, where the primitives draw on the
// window.
extern Pixmap canvas;
[[nodiscard]] inline Drawable target(Drawable shown) { return canvas ? canvas : shown; }

// Widens the box to be shown by the next present to hold these pixels (ends included).
void touched(int left, int top, int right, int bottom);
// The same for the pixels a text of that many bytes may set, its baseline starting at (x, y).
void touchedText(int x, int y, int length);

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};
// Takes the box drawn since the last call, within the 1x picture, and starts a new one; false
// when nothing was drawn there.
bool takeTouched(Box& box);

} // namespace hl::draw
