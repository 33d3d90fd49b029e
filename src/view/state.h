// The view state: what the window shows and the last press, shared by the shell and the
// pages. Everything starts at 0: the Balances page, its first item, as recorded.
#pragma once

namespace hl {

inline int currentTab = 0; // 0 Balances, 1 Income ... 7 Analysis
inline int menuItem = 0;   // from 0; on the Balances page the year less 1991
inline int viewMode = 0;   // 0 as recorded, 1 inflation-corrected, 2 both (series pages only)
// While a page is drawn from scratch the item menu and the view options show their defaults
// instead of the entry under the last press.
inline bool drawingDefaults = false;
// While the window is drawn again for new figures, the page keeps the item and the view
// mode already chosen in place of its defaults, and the press plays no part.
inline bool keepingChoices = false;
// Window position of the last button-1 press, in the 1x picture.
inline int pressX = 0;
inline int pressY = 0;

} // namespace hl
