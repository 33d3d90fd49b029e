// Click routing: what a button-1 press at (mX, mY) means.
#pragma once

namespace hl {

void MEH();   // tab strip, link line, or on to Click
void Click(); // item menu, view options and plot of the current page

} // namespace hl
