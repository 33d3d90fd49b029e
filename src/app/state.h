// The view state: a few plain ints shared by the shell and the pages, all 0 at start.
#pragma once

namespace hl {

inline int TB = 0; // current tab: 0 Balances, 1 Income ... 7 Analysis
inline int MI = 0; // chosen item of the current page's menu, from 0 (on tab 0: the year - 1991)
inline int TF = 0; // view mode: 0 as recorded, 1 inflation-corrected, 2 both (series pages)
inline int DF = 0; // 1 while a page is drawn from scratch: the pickers show their defaults
inline int mX = 0; // window x of the last button-1 press
inline int mY = 0; // window y of the last button-1 press

} // namespace hl
