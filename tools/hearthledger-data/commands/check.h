// check: one line for every data file the viewer reads (the 44 series files, then the 11
// balance files), saying whether it is missing, unreadable, short, longer than read, holds
// values outside the scale of the page that shows them, or is fine; then the counts.
#pragma once

#include <string>

namespace hl::tool {

// The command: 0 when every file is present and whole (longer files and values outside a
// scale are reported but do not fail), 1 otherwise, 2 when DIR is no folder.
[[nodiscard]] int runCheck(const std::string& dir);

} // namespace hl::tool
