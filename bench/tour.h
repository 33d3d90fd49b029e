// The tour of every page: each tab, every item of its menu, then every view option, each
// reached through the click router with the press where a user would make it, each followed
// by what the event loop does after an event: above 1x, showing what it drew enlarged.
#pragma once

namespace bench {

// Runs the tour once; returns how many clicks it made. It draws through hl::draw and
// leaves what it drew in the connection's buffer.
int tour();

} // namespace bench
