// The Balances page frame: scale, month axis, statistic labels, trace key and explanation.
#pragma once

namespace hl {

// Top first; "$" becomes the currency sign in both.
extern char balanceScaleLabels[6][4];
extern char statisticLabels[36]; // four of 9 bytes each, back to back

void drawBalancesPage(); // below the tab strip
void drawMonthAxis();    // clears it first; the months of the year shown

} // namespace hl
