// The data folder's set lock, taken shared while a page reads the folder's files: the data
// tool holds it exclusively while it renames a new set into place, so a page is drawn from
// one whole set, old or new.
#pragma once

namespace hl::live {

enum class LockAttempt {
    held,   // the lock is held shared; fd is set
    busy,   // an import is putting its set in place: draw one pass later
    failed, // the folder has no set lock (no import has written it) or it cannot be opened or
            // locked: errno says why
};

struct FolderLock {
    int fd = -1;
};

// Locks the folder dir's set lock (data/set_lock.h) shared without waiting.
[[nodiscard]] LockAttempt tryLockShared(const char* dir, FolderLock& lock);

// Lets go of a lock held; nothing for one not held.
void unlock(FolderLock& lock);

// Makes the set lock of the folder dir when it has none, so that a viewer that is about to
// import into the folder finds the lock from the first import on. False with errno set when
// it cannot be made.
[[nodiscard]] bool makeSetLock(const char* dir);

} // namespace hl::live
