// The set lock: flock on a file of its own in the folder, as the folder's own flock is the
// tool's lock against its other runs and is held for the whole command.
#include "folder/set_lock.h"

#include "table/paths.h"

#include "data/set_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace hl::tool {

int lockSet(int fd, const std::string& dir, Problems& problems)
{
    const std::string name(setLockName);
    // Only the owner may open it: whoever can open a lock can hold it, and so stall readers.
    int lock = ::openat(fd, name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    int result = lock < 0 ? -1 : 0;
    while (lock >= 0 && (result = ::flock(lock, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result == 0) return lock;
    problems.in(inFolder(dir, name), std::string("cannot lock: ") + std::strerror(errno));
    if (lock >= 0) ::close(lock);
    return -1;
}

void unlockSet(int lock)
{
    if (lock >= 0) ::close(lock);
}

} // namespace hl::tool
