// Folders made with their parents, one mkdir a name from the outermost down.
#include "data/folders.h"

#include <cerrno>
#include <sys/stat.h>

namespace hl {

bool makeFolders(const std::string& path, std::string& failedAt, mode_t mode)
{
    for (std::size_t slash = 1; slash <= path.size(); ++slash) {
        if (slash < path.size() && path[slash] != '/') continue;
        std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) {
            failedAt = std::move(part);
            return false;
        }
    }
    return true;
}

} // namespace hl
