// XDG base directories.
#include "live/xdg_folders.h"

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

} // namespace hl::live
