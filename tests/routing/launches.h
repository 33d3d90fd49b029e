// The browser launches of the routing under test, counted instead of run: the test program
// defines the C library's system, so the link line's command reaches no shell.
#pragma once

#include <string_view>

namespace routing {

[[nodiscard]] long launchCount();            // commands handed to system so far
[[nodiscard]] std::string_view lastLaunch(); // the last of them, as it was handed over

} // namespace routing
