// Cache folder naming and making.
#include "live/cache_folder.h"

#include "live/xdg_folders.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace hl::live {
namespace {

constexpr std::size_t baseNameLimit = 64;

// Makes path and its missing parents; true when path is a folder at the end.
bool makeFolder(const std::string& path)
{
    std::string failedAt;
    if (!makeFolders(path, failedAt)) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
}

} // namespace

std::uint64_t fnv1a64(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string cacheFolderName(std::string_view absolutePath)
{
    std::string_view base = absolutePath.substr(absolutePath.rfind('/') + 1);
    std::string name(base.substr(0, baseNameLimit));
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '_';
    if (name.empty()) name = "workbook";
    static constexpr char hex[] = "0123456789abcdef";
    std::uint64_t hash = fnv1a64(absolutePath);
    name += '-';
    for (int shift = 60; shift >= 0; shift -= 4) name += hex[(hash >> shift) & 0xf];
    return name;
}

std::string cacheRoot(const char* xdgCacheHome, const char* home)
{
    return xdgFolder(xdgCacheHome, home, ".cache");
}

bool makeCacheFolder(std::string_view absolutePath, std::string& folder)
{
    std::string root = cacheRoot(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
    if (root.empty() || absolutePath.empty() || absolutePath.front() != '/') {
        errno = root.empty() ? ENOENT : EINVAL;
        return false;
    }
    std::string made = root + "/" + cacheFolderName(absolutePath);
    if (!makeFolder(made)) return false;
    folder = std::move(made);
    return true;
}

} // namespace hl::live
