// Keys for the clicks: each key clicks at a point of the zone it stands for, so that it draws
// exactly what that click draws. Knows the key only as a keysym; the X side translates it.
#pragma once

#include <X11/X.h>

namespace hl {

// Right and Left: the next and the previous tab, round the strip; Down and Up: the next and
// the previous item of the page's menu, round the list; 1, 2, 3 (and the keypad's): the view
// options; q, Escape and Ctrl+Q: the close request. Any other key, and any key held with
// Control or Alt but Ctrl+Q, does nothing. state is the X modifier state of the press.
void pressKey(KeySym sym, unsigned state);

} // namespace hl
