// A file's kind in words.
#include "table/file_kind.h"

#include <sys/stat.h>

namespace hl::tool {

// Maps a mode's type bits to string literals, so the returned view stays valid.
std::string_view fileKind(mode_t mode)
{
    // A mode from stat(2), which follows links, is never a link; block and character devices both
    // reach the last case.
    return S_ISDIR(mode)    ? "a folder"
           : S_ISLNK(mode)  ? "a symbolic link"
           : S_ISFIFO(mode) ? "a FIFO"
           : S_ISSOCK(mode) ? "a socket"
           : S_ISREG(mode)  ? "a file"
                            : "a device";
}

} // namespace hl::tool
