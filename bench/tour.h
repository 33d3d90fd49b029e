// The tour of every page: each tab, every item of its menu, then every view option, each
// reached through the click router with the press where a user would make it.
#pragma once

namespace bench {

// Runs the tour once; returns how many clicks it made. It draws through hl::draw and
// leaves what it drew in the connection's buffer.
int tour();

} // namespace bench
