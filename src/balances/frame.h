// The Balances page frame: scale, month axis, statistic labels, trace key and explanation.
#pragma once

namespace hl {

extern char V0[6][4]; // the money scale labels, top first; "$" becomes the currency sign
extern char K[36];    // the four statistic labels, 9 bytes each, back to back

void Btab(); // draws the whole Balances page below the tab strip
void Axis(); // clears and draws the month axis of the year shown

} // namespace hl
