// The Balances plot: one year's daily balances, their statistics and the savings-limit line.
#pragma once

#include "view/state.h"

#include <cstdint>

namespace hl {

[[nodiscard]] int balanceLevel(std::int64_t cents); // one level per 2500, truncated toward zero

void drawBalanceGrid(const View& v); // clears the plot area first; the months of the year shown
void drawBalancePlot(const View& v); // reads the year's figures; its traces, statistics and
                                     // savings limit

} // namespace hl
