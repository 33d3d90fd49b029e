// The set lock of a data folder: a file that the data tool locks exclusively while it puts a
// set of data files in place, and that the viewer locks shared while it draws from the folder.
#pragma once

#include <string_view>

namespace hl {

// Hidden, as the tool's journal is. Its content is nothing; only its lock counts. The tool's
// own runs exclude each other with a lock on the folder itself, held for the whole command,
// so a page's read never keeps an import from starting.
constexpr std::string_view setLockName = ".hearthledger-set.lock";

} // namespace hl
