// The shared lock on the folder's own descriptor.
#include "live/folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace hl::live {

LockAttempt tryLockShared(const char* dir, FolderLock& lock)
{
    unlock(lock);
    int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    return err == EWOULDBLOCK ? LockAttempt::busy : LockAttempt::failed;
}

void unlock(FolderLock& lock)
{
    if (lock.fd >= 0) ::close(lock.fd); // closing the only descriptor lets go of the lock
    lock.fd = -1;
}

} // namespace hl::live
