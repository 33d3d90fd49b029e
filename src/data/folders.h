// A folder made with its missing parents: the one rule for the viewer's data folder, its
// cache and the data tool's DIR.
#pragma once

#include <string>
#include <sys/types.h>

namespace hl {

// Makes the path and its missing parents, each with mode (less the umask); a name already
// there is left as it is. False with errno set when a step fails, failedAt then the folder
// that could not be made.
[[nodiscard]] bool makeFolders(const std::string& path, std::string& failedAt, mode_t mode = 0700);

} // namespace hl
