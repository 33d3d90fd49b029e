// The series page frame: heading, money scale, decade axis.
#pragma once

namespace hl {

// Money scale label sets, six 5-character labels each, top first; "$" becomes the currency sign.
extern char V1[6][6], V2[6][6], V3[6][6], V4[6][6], V5[6][6], V6[6][6], V7[6][6];

void Tabs(); // draws a whole series page (tabs 1 to 7) below the tab strip
void Vert(); // clears and draws the money scale of the current scale selector
void Horz(); // draws the decade axis in the colour left current

} // namespace hl
