// Paths looked at through stat(2), which follows links as opening the path would.
#include "table/paths.h"

#include <sys/stat.h>

namespace hl::tool {

std::string inFolder(const std::string& dir, std::string_view name)
{
    if (dir.empty() || dir.back() == '/') return dir + std::string(name);
    return dir + "/" + std::string(name);
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool pathExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace hl::tool
