// The source record's lines, and its reading and writing in a data folder, with fixed
// buffers only: the viewer reads it between passes of its loop.
#include "data/source_record.h"

#include "data/file_read.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hl {
namespace {

// Turns a SourceRecord into text and back, carries that text to and from a data folder, and
// compares a record with the workbook and the boot of the moment. Formatting and parsing share the
// words below and the same checks on path and boot id, so what formatSourceRecord writes
// parseSourceRecord takes back. A read opens the folder, then the record relative to it, then
// parses; a write goes through a temporary and a rename. The functions that fill a caller's record
// do so only once everything has been checked, so a failure leaves it as it was.
constexpr std::string_view modifiedWord = "modified ";
constexpr std::string_view sizeWord = " size ";
constexpr std::string_view fileWord = "file ";
constexpr std::string_view deviceWord = "device ";
constexpr std::string_view inodeWord = " inode ";
constexpr std::string_view bootWord = "boot ";

bool recordable(std::string_view path)
{
    return !path.empty() && path.front() == '/' && path.size() < sourcePathCapacity &&
           path.find('\n') == path.npos && path.find('\0') == path.npos;
}

// A count written as plain decimal digits, no sign and no leading zero, within the type (int64
// for a time or a size, uint64 for a device or an inode number).
template <typename Count> bool readCount(std::string_view digits, Count& value)
{
    // "0" passes, "" and "007" do not, so each count has one spelling.
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return false;
    // from_chars would take a leading '-' for a signed type; this loop turns it away first.
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // An overflow arrives as an error: 9223372036854775808 fails for an int64 size but fits a
    // uint64 inode.
    return error == std::errc{} && end == digits.data() + digits.size();
}

// A boot id as the kernel writes it: lower-case hex digits and dashes.
bool isBootId(std::string_view id)
{
    if (id.empty() || id.size() >= bootIdCapacity) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-')) return false;
    return true;
}

// A line after the first two, without its '\n': one of the record's own, read into record
// (each at most once), or a line of another word, passed over. False for anything else.
bool readLaterLine(std::string_view line, SourceRecord& record)
{
    const std::size_t space = line.find(' ');
    // An empty line has no space either, so a blank line makes the whole record malformed.
    if (space == 0 || space == line.npos) return false;
    for (char c : line.substr(0, space))
        if (c < 'a' || c > 'z') return false;
    std::string_view value = line.substr(space + 1);
    if (line.starts_with(fileWord)) {
        // identified doubles as the mark that a file line was already seen; a second one is
        // refused.
        if (record.identified || !value.starts_with(deviceWord)) return false;
        value.remove_prefix(deviceWord.size());
        const std::size_t split = value.find(inodeWord);
        // device may already be stored when the inode proves bad; parseSourceRecord then drops the
        // scratch record it passed in.
        if (split == value.npos || !readCount(value.substr(0, split), record.device) ||
            !readCount(value.substr(split + inodeWord.size()), record.inode))
            return false;
        record.identified = true;
        return true;
    }
    if (line.starts_with(bootWord)) {
        // isBootId refuses an empty id, so an accepted line leaves bootLength above 0 and a second
        // boot line is caught. It also bounds the length for the copy below.
        if (record.bootLength > 0 || !isBootId(value)) return false;
        std::memcpy(record.boot.data(), value.data(), value.size());
        record.bootLength = value.size();
        return true;
    }
    return true;
}

bool setPath(std::string_view path, SourceRecord& record)
{
    if (!recordable(path)) return false;
    std::memcpy(record.path.data(), path.data(), path.size());
    // sourceNow hands path.data() straight to stat, which needs the NUL.
    record.path[path.size()] = '\0';
    record.pathLength = path.size();
    return true;
}

// write may take fewer bytes than asked, so the rest is offered again from where it stopped. An
// interrupted call is repeated; a result of 0 counts as failure, or the loop might never end.
bool writeAll(int fd, const char* bytes, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Closes fd keeping the errno of the failure that came first.
void closeKeepingErrno(int fd)
{
    int err = errno;
    ::close(fd);
    errno = err;
}

} // namespace

std::size_t formatSourceRecord(const SourceRecord& record, std::span<char> out)
{
    std::string_view path = record.workbook();
    // A negative count would be written with a '-', which readCount refuses.
    if (!recordable(path) || record.modifiedNs < 0 || record.size < 0) return 0;
    if (record.bootLength > 0 && !isBootId(record.bootId())) return 0;
    std::size_t length = 0;
    bool fits = true;
    auto put = [&](std::string_view s) {
        // length never exceeds out.size(), so the subtraction cannot wrap. Once a piece does not
        // fit, fits stays false, so a shorter later piece cannot slip in after a gap.
        fits = fits && s.size() <= out.size() - length;
        if (!fits) return;
        std::memcpy(out.data() + length, s.data(), s.size());
        length += s.size();
    };
    auto number = [&](auto value) {
        // Room for the longest value, the 20 digits of 18446744073709551615, so to_chars cannot
        // run out of space.
        char digits[24];
        put({digits, static_cast<std::size_t>(
                         std::to_chars(digits, digits + sizeof digits, value).ptr - digits)});
    };
    put(path);
    put("\n");
    put(modifiedWord);
    number(record.modifiedNs);
    put(sizeWord);
    number(record.size);
    put("\n");
    if (record.identified) {
        put(fileWord);
        put(deviceWord);
        number(record.device);
        put(inodeWord);
        number(record.inode);
        put("\n");
    }
    if (record.bootLength > 0) {
        put(bootWord);
        put(record.bootId());
        put("\n");
    }
    return fits ? length : 0;
}

bool parseSourceRecord(std::string_view text, SourceRecord& record)
{
    // The closing '\n' is what lets the loop over the later lines use each find result unchecked:
    // from any position inside the text there is still one ahead.
    if (text.empty() || text.back() != '\n') return false;
    const std::size_t firstEnd = text.find('\n');
    const std::size_t secondEnd = text.find('\n', firstEnd + 1);
    if (secondEnd == text.npos) return false;
    std::string_view second = text.substr(firstEnd + 1, secondEnd - firstEnd - 1);
    if (!second.starts_with(modifiedWord)) return false;
    second.remove_prefix(modifiedWord.size());
    std::size_t split = second.find(sizeWord);
    if (split == second.npos) return false;
    // Filled in place of the caller's record, which is assigned only after the last line has
    // passed.
    SourceRecord parsed;
    if (!readCount(second.substr(0, split), parsed.modifiedNs) ||
        !readCount(second.substr(split + sizeWord.size()), parsed.size) ||
        !setPath(text.substr(0, firstEnd), parsed))
        return false;
    // With just two lines, secondEnd + 1 equals text.size() and the loop does not run.
    for (std::size_t at = secondEnd + 1; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        if (!readLaterLine(text.substr(at, end - at), parsed)) return false;
        at = end + 1;
    }
    record = parsed;
    return true;
}

namespace {

// Whether the file is owned by the user and writable by no one else.
bool usersAlone(const struct stat& st)
{
    // The effective user counts, as that is whose rights the process writes with.
    return st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The record in the open folder; with onlyPrivate, notPrivate unless the folder and the
// record are the user's alone.
SourceRead readRecordIn(int folder, SourceRecord& record, bool onlyPrivate)
{
    struct stat folderStat {};
    // Checked on the open descriptor, not the path, so the folder judged is the very one openat
    // then looks in, even if the path is renamed meanwhile.
    if (onlyPrivate && (::fstat(folder, &folderStat) != 0 || !usersAlone(folderStat)))
        return SourceRead::notPrivate;
    // O_NOFOLLOW makes a link under the record's name fail with ELOOP, reported below as
    // notRegular; O_NONBLOCK keeps a FIFO from holding up the open.
    int fd = ::openat(folder, sourceRecordName.data(),
                      O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    int err = errno;
    if (fd < 0) {
        errno = err;
        return err == ENOENT  ? SourceRead::missing
               : err == ELOOP ? SourceRead::notRegular
                              : SourceRead::unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        closeKeepingErrno(fd);
        return SourceRead::unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return SourceRead::notRegular;
    }
    if (onlyPrivate && !usersAlone(st)) {
        ::close(fd);
        return SourceRead::notPrivate;
    }
    // One byte beyond the limit tells a file that grew past it after the fstat.
    char bytes[sourceRecordLimit + 1];
    int error = 0;
    const std::size_t size = readUpTo(fd, bytes, sizeof bytes, error);
    ::close(fd);
    if (error != 0) {
        errno = error;
        return SourceRead::unreadable;
    }
    // The only test of length: 8192 bytes pass, 8193 do not.
    if (size > sourceRecordLimit) return SourceRead::tooLong;
    return parseSourceRecord({bytes, size}, record) ? SourceRead::read : SourceRead::malformed;
}

SourceRead readRecord(const char* dir, SourceRecord& record, bool onlyPrivate)
{
    int folder = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that does not exist counts as one without a record; a path that is no folder is
    // unreadable.
    if (folder < 0) return errno == ENOENT ? SourceRead::missing : SourceRead::unreadable;
    const SourceRead read = readRecordIn(folder, record, onlyPrivate);
    closeKeepingErrno(folder);
    return read;
}

} // namespace

SourceRead readSourceRecord(const char* dir, SourceRecord& record)
{
    return readRecord(dir, record, false);
}

SourceRead readPrivateSourceRecord(const char* dir, SourceRecord& record)
{
    return readRecord(dir, record, true);
}

// Replaces the whole record, boot id included, so recordBoot has to come after it.
bool describeSource(const char* absolutePath, SourceRecord& record)
{
    struct stat st {};
    if (::stat(absolutePath, &st) != 0) return false;
    SourceRecord described;
    if (!setPath(absolutePath, described)) {
        errno = EINVAL;
        return false;
    }
    // Seconds and nanoseconds in one count: 2 s and 5 ns give 2000000005. sourceNow must compute
    // it the same way, as it compares for equality.
    described.modifiedNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    described.size = st.st_size;
    described.identified = true;
    described.device = st.st_dev;
    described.inode = st.st_ino;
    record = described;
    return true;
}

bool writeSourceRecord(const char* dir, const SourceRecord& record)
{
    // As large as the reader's limit, so a record that fits here is never too long to read back.
    // It is formatted before the folder is touched.
    char text[sourceRecordLimit];
    std::size_t length = formatSourceRecord(record, text);
    if (length == 0) {
        errno = EINVAL;
        return false;
    }
    int folder = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    const char* temporary = sourceRecordTemporary.data();
    // A temporary left by a writer that was killed is written over.
    int fd =
        ::openat(folder, temporary, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    // The bytes are synced before the rename; otherwise a crash could leave the record's name on a
    // file whose content never reached the disk.
    bool ok = fd >= 0 && writeAll(fd, text, length) && ::fsync(fd) == 0;
    // Closed whatever happened before, and a failing close counts too, since it can report a write
    // error.
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    ok = ok && ::renameat(folder, temporary, folder, sourceRecordName.data()) == 0;
    if (!ok && fd >= 0) {
        int err = errno;
        ::unlinkat(folder, temporary, 0);
        errno = err;
    }
    // Makes the rename itself last through a crash; by now the new record already stands under its
    // name.
    ok = ok && ::fsync(folder) == 0;
    closeKeepingErrno(folder);
    return ok;
}

SourceNow sourceNow(const SourceRecord& record)
{
    struct stat st {};
    if (::stat(record.path.data(), &st) != 0 || !S_ISREG(st.st_mode)) return SourceNow::missing;
    std::int64_t modified =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // A record without a file line is judged by time and size alone. With one, a save that puts a
    // new file in the workbook's place shows by its inode even if time and size match.
    const bool sameFile =
        !record.identified || (st.st_dev == record.device && st.st_ino == record.inode);
    return modified == record.modifiedNs && st.st_size == record.size && sameFile
               ? SourceNow::same
               : SourceNow::changed;
}

bool recordBoot(SourceRecord& record, const char* idFile)
{
    const int fd = ::open(idFile, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    char bytes[bootIdCapacity + 1];
    int error = 0;
    std::size_t size = readUpTo(fd, bytes, sizeof bytes, error);
    ::close(fd);
    if (error != 0) return false;
    // The usual id of 36 characters comes as 37 bytes with its newline; only one newline is
    // dropped, and isBootId refuses any other.
    if (size > 0 && bytes[size - 1] == '\n') --size;
    const std::string_view id(bytes, size);
    if (!isBootId(id)) return false;
    std::memcpy(record.boot.data(), id.data(), id.size());
    record.bootLength = id.size();
    return true;
}

bool fromAnotherBoot(const SourceRecord& record, const char* idFile)
{
    if (record.bootLength == 0) return false; // the import reached the disk
    SourceRecord now;
    // A failed recordBoot answers true, which leans toward importing again rather than relying on
    // a set that may be incomplete.
    return !recordBoot(now, idFile) || now.bootId() != record.bootId();
}

} // namespace hl
