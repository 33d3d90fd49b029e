// XDG base directories, folders made with their parents, and the private folder's check on
// the open folder, so that what is checked is what is then used.
#include "live/xdg_folders.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hl::live {

// A null, empty or relative base falls through to home, which must pass the same test or the
// result is empty.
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
    // A base of "/" keeps its one slash through the loop, so it is joined separately; the general
    // form would give "//hearthledger".
    return root == "/" ? "/hearthledger" : root + "/hearthledger";
}

const char* privateFolderFault(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) return "not a folder";
    if (st.st_uid != ::geteuid()) return "owned by another user";
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return "writable by others than its owner";
    return nullptr;
}

int openPrivateFolder(int at, const char* path, const char*& fault)
{
    fault = nullptr;
    const int fd = ::openat(at, path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Kept before fstatat, which may overwrite errno.
        const int err = errno;
        struct stat st {};
        // The failed open does not clearly tell a link from a plain file, so the entry itself is
        // examined without following it. A missing path gets no fault and keeps its own errno,
        // ENOENT.
        if (::fstatat(at, path, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            fault = "a symbolic link";
        errno = fault ? EPERM : err;
        return -1;
    }
    fault = privateFolderFault(fd);
    if (!fault) return fd;
    ::close(fd);
    // Set after close, which could change errno itself.
    errno = EPERM;
    return -1;
}

std::string refusedFolder(std::string_view path, const char* fault)
{
    return std::string(path) + ": refused: " + fault;
}

} // namespace hl::live
