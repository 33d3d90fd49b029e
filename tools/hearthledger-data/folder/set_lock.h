// The set lock of a data folder, held exclusively while the files of a set are renamed into
// place, so that a reader holding it shared (the viewer drawing a page) sees the old set or
// the new one, never some of each.
#pragma once

#include "table/problems.h"

#include <string>
#include <string_view>

namespace hl::tool {

// Locks the set lock of the folder open as fd exclusively, waiting for the readers that hold
// it, making the lock file when it is missing. Its descriptor, or -1 with the reason in
// problems.
[[nodiscard]] int lockSet(int fd, const std::string& dir, Problems& problems);

// Lets go of a set lock taken; nothing for -1.
void unlockSet(int lock);

// Whether the set a command writes is taken under the set lock: an import's, into a data
// folder a viewer may be drawing from. An export's sources have no such reader.
[[nodiscard]] inline bool isLockedSet(std::string_view command) { return command == "import"; }

} // namespace hl::tool
