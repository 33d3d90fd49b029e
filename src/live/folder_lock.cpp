// The shared lock on the folder's set lock file.
#include "live/folder_lock.h"

#include "data/set_lock.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace hl::live {
namespace {

// The lock's name as openat takes it, made once: a pass that draws opens the lock every time.
constexpr auto lockFileName = [] {
    std::array<char, setLockName.size() + 1> name{};
    for (std::size_t i = 0; i < setLockName.size(); ++i) name[i] = setLockName[i];
    return name;
}();

int openSetLock(const char* dir, int flags)
{
    int folder = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return -1;
    int fd = ::openat(folder, lockFileName.data(),
                      O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | flags, 0600);
    int err = errno;
    ::close(folder);
    errno = err;
    return fd;
}

} // namespace

LockAttempt tryLockShared(const char* dir, FolderLock& lock)
{
    // A lock already in the record is dropped first, so its descriptor is not lost and a failed
    // attempt leaves nothing held.
    unlock(lock);
    int fd = openSetLock(dir, 0);
    if (fd < 0) return LockAttempt::failed;
    int result;
    while ((result = ::flock(fd, LOCK_SH | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result == 0) {
        lock.fd = fd;
        return LockAttempt::held;
    }
    int err = errno;
    ::close(fd);
    errno = err;
    // EWOULDBLOCK means that a conflicting lock is held elsewhere.
    return err == EWOULDBLOCK ? LockAttempt::busy : LockAttempt::failed;
}

void unlock(FolderLock& lock)
{
    if (lock.fd >= 0) ::close(lock.fd); // closing the only descriptor lets go of the lock
    lock.fd = -1;
}

bool makeSetLock(const char* dir)
{
    int fd = openSetLock(dir, O_CREAT);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

} // namespace hl::live
