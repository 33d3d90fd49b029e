// What stands under a name, as a message says it ("a folder", "a FIFO"): the one wording of
// a file's kind for the tool's messages.
#pragma once

#include <string_view>
#include <sys/types.h>

namespace hl::tool {

// "a folder", "a symbolic link", "a FIFO", "a socket", "a file" or "a device", by the mode's
// file type.
[[nodiscard]] std::string_view fileKind(mode_t mode);

} // namespace hl::tool
