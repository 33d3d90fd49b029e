// The invariants of one draw (the primitives recorded while the viewer handled one event):
// every primitive inside the 640x480 window; every trace segment inside the plot area cleared
// before it in the same draw; the Balances statistics clear of the trace key at x 184.
#pragma once

#include "support/recorder.h"

#include <vector>

namespace hl::fuzz {

// Aborts with a message naming the first primitive of ops that breaks an invariant; tab is
// the page shown (0 Balances, 1 to 7 the series pages).
void checkDraw(const std::vector<test::Op>& ops, int tab);

} // namespace hl::fuzz
