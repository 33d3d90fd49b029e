// Folder access: data files through the reader of src/data, and a set of output files
// written through temporaries and a journal of their renames.
#include "folder/folder.h"

#include "folder/journal.h"
#include "folder/recovery.h"
#include "folder/set_lock.h"
#include "table/file_kind.h"

#include "data/file_read.h"
#include "data/folders.h"
#include "data/reader.h"
#include "data/source_record.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hl::tool {
namespace {

std::string reason() { return std::strerror(errno); }

// What stands in the folder fd under the name where the tool would make a file, said with how
// to clear it; empty when nothing does.
std::string inTheWay(int fd, const std::string& name)
{
    struct stat st {};
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
    return std::string(fileKind(st.st_mode)) +
           " has the name of the tool's own temporary file, and is not one it left; "
           "remove it (rm" +
           (S_ISDIR(st.st_mode) ? " -r" : "") + ") and run the command again";
}

// Syncs the folder unless the set is written unsynced.
bool settle(int fd, const std::string& dir, const SetWrite& how, Problems& problems)
{
    return !how.synced || syncFolder(fd, dir, problems);
}

// Writes the file name in the folder fd, new and synced (unless synced is false); on failure
// it is not left there. The source record names a workbook the household may keep private:
// only its owner reads it.
bool writeFile(int fd, const std::string& name, std::string_view bytes, mode_t mode = 0666,
               bool synced = true)
{
    int out =
        ::openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (out < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(out, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    bool ok = done == bytes.size() && (!synced || ::fsync(out) == 0);
    int err = errno;
    if (::close(out) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlinkat(fd, name.c_str(), 0);
        errno = err ? err : EIO;
    }
    return ok;
}

// The temporaries of the files, each written and synced; false at the first that fails,
// with the temporaries written so far removed again.
bool writeTemporaries(int fd, const std::string& dir, const std::vector<OutFile>& files,
                      const SetWrite& how, Problems& problems)
{
    std::size_t written = 0;
    while (written < files.size() &&
           writeFile(fd, temporaryName(files[written].name), files[written].bytes,
                     files[written].name == sourceRecordName ? 0600 : 0666, how.synced))
        ++written;
    if (written == files.size()) return true;
    const std::string name = temporaryName(files[written].name);
    const std::string other = errno == EEXIST ? inTheWay(fd, name) : std::string();
    problems.in(inFolder(dir, name), other.empty() ? "cannot write: " + reason() : other);
    for (std::size_t i = 0; i < written; ++i)
        ::unlinkat(fd, temporaryName(files[i].name).c_str(), 0);
    return false;
}

// Whether the data file name stands in the folder fd holding exactly bytes: a regular file
// (not a link), read whole through the bounded read. A file that is missing, cannot be read,
// is of another kind or differs in any byte is written as any other. The folder is held
// against other runs of the tool, so a file found so stays so until the set is in place.
bool holds(int fd, const std::string& name, std::string_view bytes)
{
    struct stat st {};
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size != static_cast<off_t>(bytes.size()))
        return false;
    int in = ::openat(fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return false;
    bool same = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode);
    if (same) {
        // One byte more than the new ones, so that a file grown since the look is not taken.
        std::string held(bytes.size() + 1, '\0');
        int error = 0;
        held.resize(readUpTo(in, held.data(), held.size(), error));
        same = error == 0 && held == bytes;
    }
    ::close(in);
    return same;
}

// The files of the set that are to be put in place: every one but a data file that already
// holds its new bytes, which is left as it is (no temporary, no rename, no sync), as a save
// of a workbook changes a few figures and so most of its files come out as they were. The
// source record, and the sources an export writes, are written always.
std::vector<OutFile> toReplace(int fd, const std::vector<OutFile>& files)
{
    std::vector<OutFile> out;
    for (const OutFile& f : files) {
        const bool dataFile = isRemovableName(f.name) && f.name != sourceRecordName;
        if (!dataFile || !holds(fd, f.name, f.bytes)) out.push_back(f);
    }
    return out;
}

// What a whole set takes away: the data files of the catalogue, and the source record, that
// stand in the folder fd and are not among the files. A folder of such a name is no file the
// tool wrote, and stays.
std::vector<std::string> notInSet(int fd, const std::vector<OutFile>& files)
{
    std::vector<std::string> out;
    for (const std::string& name : removableNames()) {
        bool written = false;
        for (const OutFile& f : files) written = written || f.name == name;
        struct stat st {};
        if (!written && ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISDIR(st.st_mode))
            out.push_back(name);
    }
    return out;
}

// The journal of the set, written and synced with the folder; false, with the journal and
// the temporaries removed, when it cannot be.
bool writeJournal(int fd, const std::string& dir, const Journal& journal, const SetWrite& how,
                  Problems& problems)
{
    std::string name(journalName);
    if (!writeFile(fd, name, journalText(journal), 0666, how.synced))
        problems.in(inFolder(dir, name), "cannot write: " + reason());
    else if (settle(fd, dir, how, problems))
        return true;
    else
        ::unlinkat(fd, name.c_str(), 0);
    for (const std::string& f : journal.names) ::unlinkat(fd, temporaryName(f).c_str(), 0);
    return false;
}

// An unsynced file renamed over an old one has ext4 allocate and write its blocks at once
// (its guard for programs that replace a file without syncing it), ten times the rename's own
// cost: the old file goes first. Readers hold the set lock while they read, and a run killed
// between the two leaves the temporary, which the journal renames into place.
void takeAwayOld(int fd, const std::string& name)
{
    (void)::unlinkat(fd, name.c_str(), 0); // a folder at the name stays, and the rename fails
}

// The renames and then the removals, under the set lock so that no reader sees some of each
// set; the folder synced, the journal removed. A failure leaves the journal, so that the next
// command on the folder finishes the set.
bool putInPlace(int fd, const std::string& dir, const Journal& journal, const SetWrite& how,
                Problems& problems)
{
    const std::string later = " (the next hearthledger-data command on " + dir + " finishes it)";
    const bool locked = isLockedSet(journal.command);
    const int set = locked ? lockSet(fd, dir, problems) : -1;
    if (set < 0 && locked) return false;
    bool placed = true;
    for (const std::string& name : journal.names) {
        if (!placed) break;
        if (locked && !how.synced) takeAwayOld(fd, name);
        if (::renameat(fd, temporaryName(name).c_str(), fd, name.c_str()) != 0) {
            problems.in(inFolder(dir, name), "cannot put in place: " + reason() + later);
            placed = false;
        }
    }
    for (const std::string& name : journal.removed)
        if (placed && ::unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT) {
            problems.in(inFolder(dir, name), "cannot remove: " + reason() + later);
            placed = false;
        }
    unlockSet(set);
    if (!placed || !settle(fd, dir, how, problems)) return false;
    if (::unlinkat(fd, std::string(journalName).c_str(), 0) != 0) {
        problems.in(inFolder(dir, journalName), "cannot remove: " + reason() + later);
        return false;
    }
    return settle(fd, dir, how, problems);
}

// The folders of dir's path that are not there, the outermost first: those a failed command
// removes again, when they are still empty.
std::vector<std::string> missingFolders(const std::string& dir)
{
    std::vector<std::string> missing;
    for (std::string at = dir; !at.empty() && !pathExists(at);) {
        missing.insert(missing.begin(), at);
        while (at.size() > 1 && at.back() == '/') at.pop_back();
        const std::size_t slash = at.rfind('/');
        at = slash == at.npos || slash == 0 ? std::string() : at.substr(0, slash);
    }
    return missing;
}

} // namespace

Held readData(const std::string& path, int limit)
{
    Held held;
    if (!openData(path.c_str())) {
        const int error = errno;
        // A socket cannot be opened at all (ENXIO); it is no regular file, as a FIFO is.
        struct stat st {};
        const bool other = error != ENOENT && error != ENOTDIR && ::stat(path.c_str(), &st) == 0 &&
                           !S_ISREG(st.st_mode);
        held.state = error == ENOENT || error == ENOTDIR ? Held::missing
                     : error == notRegularFile || other  ? Held::notRegular
                                                         : Held::unreadable;
        held.why = std::strerror(error);
        return held;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) held.bytes = st.st_size;
    while (static_cast<int>(held.values.size()) < limit) {
        std::int32_t v = getInt();
        if (readFailed()) break;
        held.values.push_back(v);
    }
    held.state = fileBeingRead->error ? Held::unreadable : Held::read;
    if (held.state == Held::unreadable) held.why = std::strerror(fileBeingRead->error);
    closeData();
    return held;
}

bool writeFolder(const std::string& dir, std::string_view command,
                 const std::vector<OutFile>& files, Problems& problems, SetWrite how,
                 std::vector<std::string>* removed)
{
    const std::vector<std::string> made = missingFolders(dir);
    std::string failedAt;
    // Another command may make the folder at the same moment: then it is there, and the lock
    // decides which of the two writes into it.
    if (!made.empty() && !makeFolders(dir, failedAt, 0777)) {
        problems.in(failedAt, "cannot make the folder: " + reason());
        return false;
    }
    int fd = holdFolder(dir, problems);
    const std::vector<OutFile> replaced = fd >= 0 ? toReplace(fd, files) : files;
    Journal journal{std::string(command), {}, {}};
    for (const OutFile& f : replaced) journal.names.push_back(f.name);
    if (fd >= 0 && how.whole) journal.removed = notInSet(fd, files);
    // A set whose every file is in place already changes nothing: there is nothing to journal.
    if (fd >= 0 && journal.names.empty() && journal.removed.empty()) {
        if (removed) removed->clear();
        return true;
    }
    if (fd >= 0 && writeTemporaries(fd, dir, replaced, how, problems) &&
        writeJournal(fd, dir, journal, how, problems)) {
        if (removed) *removed = journal.removed;
        return putInPlace(fd, dir, journal, how, problems);
    }
    // Only folders this command made, and left empty, are removed: one that another command
    // holds is that command's to write into.
    if (fd >= 0)
        for (auto f = made.rbegin(); f != made.rend(); ++f) ::rmdir(f->c_str());
    return false;
}

bool writeWhole(const std::string& path, std::string_view bytes, Problems& problems)
{
    std::size_t slash = path.rfind('/');
    std::string dir = slash == path.npos ? "." : path.substr(0, slash + 1);
    std::string name = slash == path.npos ? path : path.substr(slash + 1);
    std::string temporary = "." + name + "." + std::to_string(::getpid()) + ".tmp";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool ok = fd >= 0 && !name.empty() && writeFile(fd, temporary, bytes);
    if (ok && ::renameat(fd, temporary.c_str(), fd, name.c_str()) != 0) {
        int err = errno;
        ::unlinkat(fd, temporary.c_str(), 0);
        errno = err;
        ok = false;
    }
    if (!ok) problems.in(path, "cannot write: " + (name.empty() ? "no file name" : reason()));
    ok = ok && syncFolder(fd, dir, problems);
    if (fd >= 0) ::close(fd);
    return ok;
}

} // namespace hl::tool
