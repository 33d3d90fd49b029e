// The series page frame: heading, money scale, decade axis.
#pragma once

namespace hl {

// Money scale label sets, six 5-character labels each, top first; "$" becomes the currency sign.
extern char incomeScaleLabels[6][6], taxationScaleLabels[6][6], houseScaleLabels[6][6],
    utilitiesScaleLabels[6][6], carScaleLabels[6][6], perDayScaleLabels[6][6],
    analysisScaleLabels[6][6];

void drawSeriesPage(); // the whole page of tabs 1 to 7, below the tab strip
void drawMoneyScale(); // clears it first; the label set of the current scale selector
void drawDecadeAxis(); // in the colour left current

} // namespace hl
