// The watcher over inotify. The workbook's own watch follows the file: a save that renames a
// new file over the workbook leaves the watch on the old one, so it is moved to the new one.
#include "live/watcher.h"

#include "data/source_record.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hl::live {
namespace {

// The data tool's journal in a folder it writes a set of files into; removing it is the
// last step of every set, once all renames are done and synced.
constexpr std::string_view journalName = ".hearthledger-data.journal";

constexpr std::uint32_t bookFolderMask =
    IN_MOVED_TO | IN_MOVED_FROM | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_ONLYDIR;
constexpr std::uint32_t bookMask = IN_CLOSE_WRITE | IN_MODIFY;
constexpr std::uint32_t dataFolderMask = IN_DELETE | IN_MOVED_TO | IN_ONLYDIR;
constexpr std::uint32_t dataParentMask = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR;

// One folder watched for two reasons (the workbook's folder, the data folder's parent) is one
// watch of inotify: each adds its mask to it, and it goes only when neither needs it.
int addWatch(const Watcher& w, const std::string& path, std::uint32_t mask)
{
    return ::inotify_add_watch(w.fd, path.c_str(), mask | IN_MASK_ADD);
}

void unwatch(Watcher& w, int& wd)
{
    const int gone = wd;
    wd = -1;
    if (gone < 0) return;
    for (int other : {w.bookFolderWatch, w.bookWatch, w.dataFolderWatch, w.dataParentWatch})
        if (other == gone) return;
    ::inotify_rm_watch(w.fd, gone);
}

// Whether the path names a regular file, after its links; st then says which.
bool regularAt(const std::string& path, struct stat& st)
{
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Puts the workbook's own watch on the file now at its path when it is a regular file (none
// when it is missing or anything else). The file is looked at again once watched, so that a
// file swapped in between is not the one watched.
void followBook(Watcher& w)
{
    unwatch(w, w.bookWatch);
    w.bookRegular = false;
    struct stat before {
    }, after{};
    if (!regularAt(w.book, before)) return;
    w.bookWatch = addWatch(w, w.book, bookMask);
    if (w.bookWatch >= 0 && regularAt(w.book, after) && after.st_dev == before.st_dev &&
        after.st_ino == before.st_ino) {
        w.bookRegular = true;
        return;
    }
    unwatch(w, w.bookWatch);
}

// Whether something other than a regular file is under the workbook's name.
bool otherThanRegular(const Watcher& w)
{
    struct stat st {};
    return ::stat(w.book.c_str(), &st) == 0 ? !S_ISREG(st.st_mode)
                                            : ::lstat(w.book.c_str(), &st) == 0;
}

// Whether a process holds the file open for writing: then a pause in its writes is no end of
// them, and its close will tell. The kernel grants a read lease only on a file that nothing
// holds open for writing; where no lease can be had at all (a file of another user, a file
// system without leases), nothing is known and the pause is taken as the end. The lease is
// let go at once; a writer's open that breaks it meanwhile would signal SIGIO, ignored that
// long, and waits for the close alone.
bool openForWriting(const std::string& path)
{
    struct stat st {};
    if (!regularAt(path, st)) return false; // nothing but a regular file is opened here
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct sigaction ignore {
    }, before{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGIO, &ignore, &before);
    const bool writer = ::fcntl(fd, F_SETLEASE, F_RDLCK) != 0 && errno == EAGAIN;
    ::close(fd); // and the lease with it
    ::sigaction(SIGIO, &before, nullptr);
    return writer;
}

struct Seen {
    bool settled = false, unsettled = false, folder = false, set = false, notRegular = false;
};

void take(Watcher& w, const inotify_event& e, Seen& seen)
{
    std::string_view name = e.len ? std::string_view(e.name) : std::string_view();
    if (e.mask & IN_Q_OVERFLOW) {
        // Notices were lost: all may have changed, the file under the workbook's name too.
        if (!w.book.empty()) followBook(w);
        seen.settled = w.bookRegular;
        seen.folder = seen.set = true;
        return;
    }
    if (e.wd == w.bookWatch && w.bookWatch >= 0) {
        if (e.mask & IN_IGNORED) {
            w.bookWatch = -1;
            w.bookRegular = false;
        }
        if (e.mask & IN_CLOSE_WRITE) seen.settled = true;
        if (e.mask & IN_MODIFY) seen.unsettled = true;
    }
    if (e.wd == w.bookFolderWatch && w.bookFolderWatch >= 0 && name == w.bookName) {
        if (e.mask & (IN_MOVED_TO | IN_CREATE)) {
            followBook(w);
            if (!w.bookRegular && otherThanRegular(w)) seen.notRegular = true;
        }
        if (e.mask & (IN_MOVED_FROM | IN_DELETE)) {
            unwatch(w, w.bookWatch);
            w.bookRegular = false;
        }
        // A FIFO or a device under the name tells of its writers here too: not a save.
        if (!w.bookRegular) return;
        if (e.mask & (IN_MOVED_TO | IN_CLOSE_WRITE)) seen.settled = true;
        if (e.mask & IN_CREATE) seen.unsettled = true;
    }
    if (e.wd == w.dataFolderWatch && w.dataFolderWatch >= 0) {
        if ((e.mask & IN_DELETE) && name == journalName) seen.folder = seen.set = true;
        if ((e.mask & (IN_MOVED_TO | IN_DELETE)) && name == sourceRecordName) seen.folder = true;
    }
    if (e.wd == w.dataParentWatch && w.dataParentWatch >= 0 && name == w.dataFolderName &&
        (e.mask & (IN_CREATE | IN_MOVED_TO))) {
        unwatch(w, w.dataFolderWatch);
        w.dataFolderWatch = addWatch(w, w.dataFolder, dataFolderMask);
        seen.folder = seen.set = true;
    }
    if (e.mask & IN_IGNORED) {
        if (e.wd == w.bookFolderWatch) w.bookFolderWatch = -1;
        if (e.wd == w.dataFolderWatch) w.dataFolderWatch = -1;
        if (e.wd == w.dataParentWatch) w.dataParentWatch = -1;
    }
}

} // namespace

bool openWatcher(Watcher& watcher)
{
    watcher = Watcher{};
    watcher.fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return watcher.fd >= 0;
}

bool watchSource(Watcher& watcher, const std::string& book)
{
    stopWatchingSource(watcher);
    std::size_t slash = book.rfind('/');
    watcher.book = book;
    watcher.bookFolder = slash == book.npos ? "." : slash == 0 ? "/" : book.substr(0, slash);
    watcher.bookName = slash == book.npos ? book : book.substr(slash + 1);
    watcher.bookFolderWatch = addWatch(watcher, watcher.bookFolder, bookFolderMask);
    if (watcher.bookFolderWatch < 0) return false;
    followBook(watcher);
    return true;
}

void stopWatchingSource(Watcher& watcher)
{
    unwatch(watcher, watcher.bookWatch);
    unwatch(watcher, watcher.bookFolderWatch);
    watcher.bookRegular = false;
    watcher.book.clear();
    watcher.bookFolder.clear();
    watcher.bookName.clear();
    watcher.unsettled = false;
}

bool watchDataFolder(Watcher& watcher, const std::string& dir)
{
    unwatch(watcher, watcher.dataFolderWatch);
    unwatch(watcher, watcher.dataParentWatch);
    const std::size_t slash = dir.rfind('/');
    watcher.dataFolder = dir;
    watcher.dataFolderName = slash == dir.npos ? dir : dir.substr(slash + 1);
    if (slash != dir.npos && slash + 1 < dir.size()) {
        const std::string parent = slash == 0 ? "/" : dir.substr(0, slash);
        watcher.dataParentWatch = addWatch(watcher, parent, dataParentMask);
    }
    watcher.dataFolderWatch = addWatch(watcher, dir, dataFolderMask);
    return watcher.dataFolderWatch >= 0;
}

Changes pollChanges(Watcher& watcher)
{
    Seen seen;
    alignas(inotify_event) char buffer[4096];
    while (watcher.fd >= 0) {
        ssize_t n = ::read(watcher.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // EAGAIN: nothing more pending
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            take(watcher, *e, seen);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    Changes changes;
    changes.folder = seen.folder;
    changes.set = seen.set;
    changes.notRegular = seen.notRegular && !watcher.bookRegular;
    if (changes.notRegular) seen.settled = seen.unsettled = watcher.unsettled = false;
    if (seen.settled) {
        changes.source = true;
        watcher.unsettled = false;
    } else if (seen.unsettled) {
        watcher.unsettled = true;
    } else if (watcher.unsettled && !openForWriting(watcher.book)) {
        changes.source = true;
        watcher.unsettled = false;
    }
    return changes;
}

void closeWatcher(Watcher& watcher)
{
    if (watcher.fd >= 0) ::close(watcher.fd);
    watcher = Watcher{};
}

} // namespace hl::live
