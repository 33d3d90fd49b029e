// The keys of the viewer, each doing to the view exactly what the click it stands for does.
// Knows the key only as a keysym; the X side translates it.
#pragma once

#include "app/step.h"
#include "view/state.h"

#include <X11/X.h>

namespace hl {

// The step a key takes from view v. Right and Left: the next and the previous tab, round the
// strip; Down and Up: the next and the previous item of the page's menu, round the list; 1, 2,
// 3 (and the keypad's): the view options the page has; q, Escape and Ctrl+Q: the close
// request. Any other key, and any key held with Control or Alt but Ctrl+Q, changes nothing.
// state is the X modifier state of the press. Pure: it draws nothing.
[[nodiscard]] Step pressed(const View& v, KeySym sym, unsigned state);

// A key pressed in the window: the step it takes from the view shown, taken (shell.h); the
// close request asked for when that is the step.
void pressKey(KeySym sym, unsigned state);

} // namespace hl
