// The data folder's lock, taken shared while a page reads the folder's files: the data tool
// holds it exclusively while it puts a new set in place, so a page is drawn from one whole
// set, old or new.
#pragma once

namespace hl::live {

enum class LockAttempt {
    held,   // the lock is held shared; fd is set
    busy,   // an import holds the folder: draw one pass later
    failed, // the folder cannot be opened or locked (missing, say): errno says why
};

struct FolderLock {
    int fd = -1;
};

// Locks the folder dir shared without waiting (flock LOCK_SH|LOCK_NB on the folder itself,
// the file the data tool locks exclusively).
[[nodiscard]] LockAttempt tryLockShared(const char* dir, FolderLock& lock);

// Lets go of a lock held; nothing for one not held.
void unlock(FolderLock& lock);

} // namespace hl::live
