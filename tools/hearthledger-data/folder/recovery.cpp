// Recovery works as a rollback journal does. The journal is written only after every
// temporary is written and synced, and the renames start only after the journal and the
// folder are synced. So a whole journal means every temporary it names was whole: each one
// still there is renamed into place (one that is gone was renamed already). A journal that
// is not whole means no rename has started: the temporaries go and the old files stay.
// A data file that an import left as it was (it held its new bytes) is in no journal and has
// no temporary: it is the same in the old set and the new, and nothing here touches it.
// Only names of the tool's own patterns inside the folder are ever renamed or removed.
#include "folder/recovery.h"

#include "folder/journal.h"
#include "folder/set_lock.h"
#include "table/file_kind.h"
#include "table/paths.h"
#include "table/shown_text.h"

#include "data/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hl::tool {
namespace {

std::string reason() { return std::strerror(errno); }

struct Lock {
    dev_t device;
    ino_t inode;
    int fd;
};

// The folders this process holds; a folder named twice (as "a" and "a/") is held once.
std::vector<Lock>& locks()
{
    static std::vector<Lock> held;
    return held;
}

int lockFolder(const std::string& dir, Problems& problems)
{
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        problems.in(dir, "cannot open the folder: " + reason());
        if (fd >= 0) ::close(fd);
        return -1;
    }
    for (const Lock& l : locks())
        if (l.device == st.st_dev && l.inode == st.st_ino) {
            ::close(fd);
            return l.fd;
        }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        problems.in(dir, errno == EWOULDBLOCK
                             ? "in use by another hearthledger-data command; nothing done"
                             : "cannot lock the folder: " + reason());
        ::close(fd);
        return -1;
    }
    locks().push_back({st.st_dev, st.st_ino, fd});
    return fd;
}

bool isRegular(int fd, const std::string& name)
{
    struct stat st {};
    return ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// A journal names a few files: one longer than this is none the tool wrote.
constexpr std::size_t journalBytes = 64 * 1024;

// Reads at most limit + 1 bytes, so that a longer file is known as such; false with errno
// set when a read fails.
bool readAll(int fd, std::string& bytes, std::size_t limit)
{
    int error = 0;
    bytes.resize(limit + 1);
    bytes.resize(readUpTo(fd, bytes.data(), bytes.size(), error));
    if (error != 0) errno = error;
    return error == 0;
}

// The journal's text; nothing when there is none; false when it is there but unreadable or
// no regular file. It is opened without following a link and without waiting on a FIFO, and
// read up to its bound: a longer one is no journal the tool wrote.
bool journalIn(int fd, const std::string& dir, std::optional<std::string>& text, Problems& problems)
{
    const std::string name(journalName);
    struct stat st {};
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) return true;
    int j = ::openat(fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (j < 0 && errno == ENOENT) return true;
    if (j >= 0
            ? ::fstat(j, &st) == 0 && !S_ISREG(st.st_mode)
            : ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
        problems.in(inFolder(dir, journalName),
                    std::string(fileKind(st.st_mode)) +
                        " has the name of the tool's journal, and is not one; "
                        "remove it (rm" +
                        (S_ISDIR(st.st_mode) ? " -r" : "") + ") and run the command again");
        if (j >= 0) ::close(j);
        return false;
    }
    std::string bytes;
    bool ok = j >= 0 && readAll(j, bytes, journalBytes);
    if (!ok) problems.in(inFolder(dir, journalName), "cannot read: " + reason());
    if (j >= 0) ::close(j);
    if (ok) text = std::move(bytes);
    return ok;
}

// Removes every file the journal takes away that is still there; the count, or -1. A folder
// of such a name is no file the tool wrote, and stays.
int redoRemovals(int fd, const std::string& dir, const Journal& journal, Problems& problems)
{
    int removed = 0;
    for (const std::string& name : journal.removed) {
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
            continue;
        if (::unlinkat(fd, name.c_str(), 0) != 0) {
            problems.in(inFolder(dir, name), "cannot remove: " + reason());
            return -1;
        }
        ++removed;
    }
    return removed;
}

// Renames into place every temporary of the journal that is still there, then removes what
// it takes away; the count of renames, or -1.
int redo(int fd, const std::string& dir, const Journal& journal, int& removed, Problems& problems)
{
    int placed = 0;
    for (const std::string& name : journal.names) {
        std::string temporary = temporaryName(name);
        if (!isRegular(fd, temporary)) continue;
        if (::renameat(fd, temporary.c_str(), fd, name.c_str()) != 0) {
            problems.in(inFolder(dir, name), "cannot put in place: " + reason());
            return -1;
        }
        ++placed;
    }
    removed = redoRemovals(fd, dir, journal, problems);
    return removed < 0 ? -1 : placed;
}

// Removes every temporary of the tool in the folder; the count, or -1.
int removeTemporaries(int fd, const std::string& dir, Problems& problems)
{
    int listed = ::dup(fd);
    DIR* d = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!d) {
        problems.in(dir, "cannot list the folder: " + reason());
        if (listed >= 0) ::close(listed);
        return -1;
    }
    std::vector<std::string> found;
    while (const dirent* e = ::readdir(d))
        if (isTemporary(e->d_name)) found.emplace_back(e->d_name);
    ::closedir(d);
    int removed = 0;
    for (const std::string& name : found) {
        if (!isRegular(fd, name)) continue;
        if (::unlinkat(fd, name.c_str(), 0) != 0) {
            problems.in(inFolder(dir, name), "cannot remove: " + reason());
            return -1;
        }
        ++removed;
    }
    return removed;
}

void say(const std::string& dir, const std::optional<Journal>& journal, int placed, int taken,
         int removed)
{
    std::string left = count(removed, "leftover temporary file") + " removed";
    // The files taken away are named only by a journal that has them, as one without does.
    std::string away = journal && !journal->removed.empty()
                           ? count(taken, "file") + " no longer in the set removed, "
                           : std::string();
    if (journal)
        printShown(stderr, dir + ": finished an interrupted " + journal->command + ": " +
                               count(placed, "file") + " put in place, " + away + left);
    else
        printShown(stderr, dir + ": undid an interrupted write: the old files kept, " + left);
}

bool recover(int fd, const std::string& dir, Problems& problems)
{
    std::optional<std::string> text;
    if (!journalIn(fd, dir, text, problems)) return false;
    std::optional<Journal> journal;
    if (text && text->size() <= journalBytes) journal = readJournal(*text);
    int placed = 0, taken = 0;
    if (journal) {
        const bool locked = isLockedSet(journal->command);
        const int set = locked ? lockSet(fd, dir, problems) : -1;
        placed = locked && set < 0 ? -1 : redo(fd, dir, *journal, taken, problems);
        unlockSet(set);
    }
    int removed = placed < 0 ? -1 : removeTemporaries(fd, dir, problems);
    if (removed < 0) return false;
    if (text) {
        if (!syncFolder(fd, dir, problems)) return false;
        if (::unlinkat(fd, std::string(journalName).c_str(), 0) != 0) {
            problems.in(inFolder(dir, journalName), "cannot remove: " + reason());
            return false;
        }
    }
    if (!text && removed == 0) return true;
    if (!syncFolder(fd, dir, problems)) return false;
    say(dir, journal, placed, taken, removed);
    return true;
}

} // namespace

bool syncFolder(int fd, const std::string& dir, Problems& problems)
{
    if (::fsync(fd) == 0) return true;
    problems.in(dir, "cannot sync the folder: " + reason());
    return false;
}

int holdFolder(const std::string& dir, Problems& problems)
{
    int fd = lockFolder(dir, problems);
    return fd >= 0 && recover(fd, dir, problems) ? fd : -1;
}

bool recoverFolder(const std::string& dir, Problems& problems)
{
    return !isFolder(dir) || holdFolder(dir, problems) >= 0;
}

} // namespace hl::tool
