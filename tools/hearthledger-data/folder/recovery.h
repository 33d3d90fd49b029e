// A folder held for the rest of the command: locked against other runs of the tool, and put
// right after an interrupted write of a set of files into it.
#pragma once

#include "table/problems.h"

#include <string>

namespace hl::tool {

// Syncs the folder dir open as fd, so that its names stay as they are now after a crash;
// false with the reason in problems.
[[nodiscard]] bool syncFolder(int fd, const std::string& dir, Problems& problems);

// The descriptor of the folder dir, locked until the process ends, once an interrupted write
// found in it is finished (its journal is whole) or undone (it is not), and every temporary
// an interrupted write left is removed; one line on the error stream says what was done.
// -1, with the reason in problems, when another run holds the folder or it cannot be put
// right.
[[nodiscard]] int holdFolder(const std::string& dir, Problems& problems);

// holdFolder for the folder a command reads or writes: a missing folder has nothing to
// put right and is not held.
[[nodiscard]] bool recoverFolder(const std::string& dir, Problems& problems);

} // namespace hl::tool
