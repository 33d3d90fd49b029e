// What one action of the routing under test did: the primitives it drew, the view state it
// left, and whether it asked to close.
#pragma once

#include "support/recorder.h"

#include <functional>
#include <ostream>
#include <vector>

namespace hl::test {

bool operator==(const Op& a, const Op& b);
void PrintTo(const Op& op, std::ostream* os);

} // namespace hl::test

namespace routing {

struct Outcome {
    std::vector<hl::test::Op> ops;
    int tab, item, mode; // of the view shown afterwards
    bool close;
};

// Runs the action from a clean record (nothing drawn, no close request) and returns what it did.
Outcome outcomeOf(const std::function<void()>& action);

// A button-1 press at (x, y), handed to the event handlers as the server would send it.
void press(int x, int y, unsigned button = 1, unsigned state = 0);
void expose();

} // namespace routing
