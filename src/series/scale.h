// The scale selector shared by a series page's money scale and its plot.
#pragma once

#include "data/scales.h"
#include "view/state.h"

namespace hl {

// The tab less 1, plus 1 on the Analysis page while "Per Person Per Day" (item 7) is chosen.
[[nodiscard]] constexpr int scaleSelector(const View& v) { return selectorOf(v.tab, v.item); }

} // namespace hl
