// The series page frame: heading, money scale, decade axis.
#pragma once

#include "view/state.h"

namespace hl {

void drawSeriesPage(const View& v); // the whole page of tabs 1 to 7, below the tab strip
void drawMoneyScale(const View& v); // clears it first; the label set of the view's scale selector
void drawDecadeAxis();              // in the colour left current

} // namespace hl
