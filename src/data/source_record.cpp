// The source record's two lines, and its reading and writing in a data folder, with fixed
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

constexpr std::string_view modifiedWord = "modified ";
constexpr std::string_view sizeWord = " size ";

bool recordable(std::string_view path)
{
    return !path.empty() && path.front() == '/' && path.size() < sourcePathCapacity &&
           path.find('\n') == path.npos && path.find('\0') == path.npos;
}

// A count written as plain decimal digits, no sign and no leading zero, within int64.
bool readCount(std::string_view digits, std::int64_t& value)
{
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc{} && end == digits.data() + digits.size();
}

bool setPath(std::string_view path, SourceRecord& record)
{
    if (!recordable(path)) return false;
    std::memcpy(record.path.data(), path.data(), path.size());
    record.path[path.size()] = '\0';
    record.pathLength = path.size();
    return true;
}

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
    if (!recordable(path) || record.modifiedNs < 0 || record.size < 0) return 0;
    char numbers[64];
    char* at = numbers;
    char* end = numbers + sizeof numbers;
    at = std::to_chars(at, end, record.modifiedNs).ptr;
    std::size_t first = static_cast<std::size_t>(at - numbers);
    at = std::to_chars(at, end, record.size).ptr;
    std::size_t second = static_cast<std::size_t>(at - numbers) - first;
    std::size_t length =
        path.size() + 1 + modifiedWord.size() + first + sizeWord.size() + second + 1;
    if (length > out.size()) return 0;
    char* o = out.data();
    auto put = [&o](std::string_view s) {
        std::memcpy(o, s.data(), s.size());
        o += s.size();
    };
    put(path);
    put("\n");
    put(modifiedWord);
    put({numbers, first});
    put(sizeWord);
    put({numbers + first, second});
    put("\n");
    return length;
}

bool parseSourceRecord(std::string_view text, SourceRecord& record)
{
    std::size_t firstEnd = text.find('\n');
    if (firstEnd == text.npos || text.empty() || text.back() != '\n') return false;
    std::string_view second = text.substr(firstEnd + 1, text.size() - firstEnd - 2);
    if (second.find('\n') != second.npos || !second.starts_with(modifiedWord)) return false;
    second.remove_prefix(modifiedWord.size());
    std::size_t split = second.find(sizeWord);
    if (split == second.npos) return false;
    SourceRecord parsed;
    if (!readCount(second.substr(0, split), parsed.modifiedNs) ||
        !readCount(second.substr(split + sizeWord.size()), parsed.size) ||
        !setPath(text.substr(0, firstEnd), parsed))
        return false;
    record = parsed;
    return true;
}

namespace {

// Whether the file is owned by the user and writable by no one else.
bool usersAlone(const struct stat& st)
{
    return st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The record in the open folder; with onlyPrivate, notPrivate unless the folder and the
// record are the user's alone.
SourceRead readRecordIn(int folder, SourceRecord& record, bool onlyPrivate)
{
    struct stat folderStat {};
    if (onlyPrivate && (::fstat(folder, &folderStat) != 0 || !usersAlone(folderStat)))
        return SourceRead::notPrivate;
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
    if (size > sourceRecordLimit) return SourceRead::tooLong;
    return parseSourceRecord({bytes, size}, record) ? SourceRead::read : SourceRead::malformed;
}

SourceRead readRecord(const char* dir, SourceRecord& record, bool onlyPrivate)
{
    int folder = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

bool describeSource(const char* absolutePath, SourceRecord& record)
{
    struct stat st {};
    if (::stat(absolutePath, &st) != 0) return false;
    SourceRecord described;
    if (!setPath(absolutePath, described)) {
        errno = EINVAL;
        return false;
    }
    described.modifiedNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    described.size = st.st_size;
    record = described;
    return true;
}

bool writeSourceRecord(const char* dir, const SourceRecord& record)
{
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
    bool ok = fd >= 0 && writeAll(fd, text, length) && ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    ok = ok && ::renameat(folder, temporary, folder, sourceRecordName.data()) == 0;
    if (!ok && fd >= 0) {
        int err = errno;
        ::unlinkat(folder, temporary, 0);
        errno = err;
    }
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
    return modified == record.modifiedNs && st.st_size == record.size ? SourceNow::same
                                                                      : SourceNow::changed;
}

} // namespace hl
