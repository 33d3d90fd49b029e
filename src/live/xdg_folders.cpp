// XDG base directories and folders made with their parents.
#include "live/xdg_folders.h"

#include <cerrno>
#include <sys/stat.h>

namespace hl::live {

std::string xdgFolder(const char* base, const char* home, std::string_view inHome)
{
    std::string root;
    if (base && base[0] == '/')
        root = base;
    else if (home && home[0] == '/')
        root = std::string(home) + "/" + std::string(inHome);
    else
        return {};
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root == "/" ? "/hearthledger" : root + "/hearthledger";
}

bool makeFolders(const std::string& path, std::string& failedAt)
{
    for (std::size_t slash = 1; slash <= path.size(); ++slash) {
        if (slash < path.size() && path[slash] != '/') continue;
        std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            failedAt = std::move(part);
            return false;
        }
    }
    return true;
}

} // namespace hl::live
