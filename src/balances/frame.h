// The Balances page frame: scale, month axis, statistic labels, trace key and explanation.
#pragma once

#include "view/state.h"

namespace hl {

void drawBalancesPage(const View& v); // below the tab strip
void drawMonthAxis(const View& v);    // clears it first; the months of the year shown

} // namespace hl
