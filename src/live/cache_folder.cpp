// Cache folder naming and making.
#include "live/cache_folder.h"

#include "live/xdg_folders.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hl::live {
namespace {

// Bytes, not characters, so a cut may split a UTF-8 sequence. With '-' and 16 digits a name is at
// most 81 bytes.
constexpr std::size_t baseNameLimit = 64;

// Opens the folder name in at (or the path, at AT_FDCWD), checked private; -1 with errno set,
// and refused set to its line when it is there but not private.
int openChecked(int at, const char* name, const std::string& path, std::string* refused)
{
    const char* fault = nullptr;
    const int fd = openPrivateFolder(at, name, fault);
    if (fd < 0 && fault && refused) *refused = refusedFolder(path, fault);
    return fd;
}

} // namespace

std::uint64_t fnv1a64(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // Unsigned, so a byte above 0x7f is not sign-extended into the hash's high bits; the product
    // wraps modulo 2^64.
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string cacheFolderName(std::string_view absolutePath)
{
    // Without a slash, rfind's npos + 1 wraps to 0 and the whole path is the base; after a
    // trailing slash the base is empty.
    std::string_view base = absolutePath.substr(absolutePath.rfind('/') + 1);
    std::string name(base.substr(0, baseNameLimit));
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '_';
    if (name.empty()) name = "workbook";
    static constexpr char hex[] = "0123456789abcdef";
    // Hashes the whole path, so books of one base name in different folders get different names.
    std::uint64_t hash = fnv1a64(absolutePath);
    name += '-';
    // Highest digit first, leading zeros kept.
    for (int shift = 60; shift >= 0; shift -= 4) name += hex[(hash >> shift) & 0xf];
    return name;
}

std::string cacheRoot(const char* xdgCacheHome, const char* home)
{
    return xdgFolder(xdgCacheHome, home, ".cache");
}

bool makeCacheFolder(std::string_view absolutePath, std::string& folder, std::string* refused,
                     int* opened)
{
    std::string root = cacheRoot(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
    if (root.empty() || absolutePath.empty() || absolutePath.front() != '/') {
        errno = root.empty() ? ENOENT : EINVAL;
        return false;
    }
    std::string failedAt;
    if (!makeFolders(root, failedAt)) return false;
    // Held open so that the workbook's folder is made and opened inside the very folder checked
    // here, even if the path is renamed meanwhile.
    const int rootFd = openChecked(AT_FDCWD, root.c_str(), root, refused);
    if (rootFd < 0) return false;
    const std::string name = cacheFolderName(absolutePath);
    std::string made = root + "/" + name;
    int fd = -1;
    // A folder left by an earlier call is reused, but must pass the same check as a new one.
    if (::mkdirat(rootFd, name.c_str(), 0700) == 0 || errno == EEXIST)
        fd = openChecked(rootFd, name.c_str(), made, refused);
    // Saved first, as close may change errno.
    const int err = errno;
    ::close(rootFd);
    if (fd < 0) {
        errno = err;
        return false;
    }
    if (opened)
        *opened = fd;
    else
        ::close(fd);
    folder = std::move(made);
    return true;
}

} // namespace hl::live
