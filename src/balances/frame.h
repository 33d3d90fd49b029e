// The Balances page frame: scale, month axis, statistic labels, trace key and explanation.
#pragma once

#include "view/state.h"

#include <string_view>

namespace hl {

void drawBalancesPage(const View& v); // below the tab strip
void drawMonthAxis(const View& v);    // clears it first; the months of the year shown

// The label of statistic k (0 maximum, 1 minimum, 2 average, 3 swing), as the page prints it
// before the figure.
[[nodiscard]] std::string_view statisticLabel(int k);

} // namespace hl
