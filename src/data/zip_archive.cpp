// The zip container's checks before it is read, and its end record, for both programs.
#include "data/zip_archive.h"

#include "data/file_read.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace hl {
namespace {

// Opens a file once and judges it through that descriptor, so a path that changes meanwhile cannot
// swap the file between check and read. openCheckedZip hands the descriptor to check, which looks
// at the file's status first, then its first eight bytes, then the end record through
// zipDirectory. A file with no readable end record still passes, since only broken bounds are
// refused here.
constexpr std::string_view compoundMagic{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};
constexpr std::string_view zipMagic{"PK\x03\x04", 4};

// The first bytes of the file open as fd, read from its start without moving its offset.
std::string head(int fd, std::size_t size)
{
    std::array<char, 8> bytes{};
    ssize_t n;
    do {
        n = ::pread(fd, bytes.data(), std::min(size, bytes.size()), 0);
    } while (n < 0 && errno == EINTR);
    // A failed or short read gives a shorter string, which then equals no magic.
    return n > 0 ? std::string(bytes.data(), static_cast<std::size_t>(n)) : std::string();
}

// Reads a little-endian number from its last byte down: 34 12 gives 0x1234.
std::uint64_t little(const unsigned char* at, int bytes)
{
    std::uint64_t v = 0;
    for (int k = bytes; k-- > 0;) v = v << 8 | at[k];
    return v;
}

// Checks the file open as fd; what is wrong with it, or nothing.
ZipRefusal check(int fd)
{
    using Why = ZipRefusal::Why;
    ZipRefusal r;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.why = Why::unreadable;
        r.error = errno;
        return r;
    }
    // Set before any verdict: a refusal is worded from them, and workbookKind takes the size after
    // success too.
    r.mode = st.st_mode;
    r.size = st.st_size;
    if (!S_ISREG(st.st_mode))
        r.why = Why::notRegular;
    else if (st.st_size > zip_bounds::fileBytes)
        r.why = Why::tooLarge;
    else if (head(fd, 8) == compoundMagic)
        r.why = Why::compound;
    if (r.why != Why::none) return r;
    const std::optional<ZipDirectory> directory = zipDirectory(fd, st.st_size);
    if (!directory) return r;
    if (directory->entries > static_cast<std::uint64_t>(zip_bounds::entries)) {
        r.why = Why::manyEntries;
        r.count = directory->entries;
    } else if (directory->bytes > static_cast<std::uint64_t>(zip_bounds::directoryBytes)) {
        r.why = Why::largeDirectory;
        r.count = directory->bytes;
    }
    return r;
}

} // namespace

std::optional<ZipDirectory> zipDirectory(int fd, off_t size)
{
    // The end record is 22 bytes plus a comment whose 16-bit length allows at most 65535 more.
    constexpr off_t endRecord = 22, locator = 20, most = endRecord + 65535;
    const off_t from = size > most ? size - most : 0;
    std::vector<unsigned char> tail(static_cast<std::size_t>(size - from));
    if (tail.size() < endRecord || !readAt(fd, tail.data(), tail.size(), from)) return {};
    std::size_t at = tail.size() - endRecord;
    // Searches backwards, so the record nearest the file's end wins; offset 0 is tried before
    // giving up.
    while (std::memcmp(&tail[at], "PK\x05\x06", 4) != 0)
        if (at-- == 0) return {};
    const unsigned char* end = &tail[at];
    ZipDirectory d;
    d.entries = little(end + 10, 2);
    d.bytes = little(end + 12, 4);
    d.offset = little(end + 16, 4);
    d.endsAt = static_cast<std::uint64_t>(from) + at;
    d.oneDisk =
        little(end + 4, 2) == 0 && little(end + 6, 2) == 0 && little(end + 8, 2) == d.entries;
    // With a tail of 100 bytes and the record at 70, the comment must be 8 bytes long.
    d.endsFile = little(end + 20, 2) == tail.size() - at - endRecord;
    // A saturated count or size means that the real values are in the zip64 record.
    if (d.entries != 0xFFFF && d.bytes != 0xFFFFFFFF) return d;
    // A zip64 end record, which the locator just before the end record points at.
    unsigned char record[56];
    if (at < static_cast<std::size_t>(locator) ||
        std::memcmp(&tail[at - locator], "PK\x06\x07", 4) != 0)
        return {};
    const unsigned char* located = &tail[at - locator];
    const std::uint64_t offset = little(located + 8, 8);
    // Compared before the cast, so that a huge offset cannot become a negative off_t.
    if (offset > static_cast<std::uint64_t>(size) ||
        !readAt(fd, record, sizeof record, static_cast<off_t>(offset)) ||
        std::memcmp(record, "PK\x06\x06", 4) != 0)
        return {};
    d.entries = little(record + 32, 8);
    d.bytes = little(record + 40, 8);
    d.offset = little(record + 48, 8);
    // The directory now has to end at the zip64 record, which zipEntries checks against its offset
    // and bytes.
    d.endsAt = offset;
    d.oneDisk = d.oneDisk && little(located + 4, 4) == 0 && little(located + 16, 4) <= 1 &&
                little(record + 16, 4) == 0 && little(record + 20, 4) == 0 &&
                little(record + 24, 8) == d.entries;
    return d;
}

int openCheckedZip(const char* path, ZipRefusal& refused)
{
    using Why = ZipRefusal::Why;
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before check could
    // refuse it.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A socket cannot be opened at all; it is said what it is, as the others are.
        const int error = errno;
        struct stat st {};
        refused = ZipRefusal{};
        // Uses the saved error, as stat may overwrite errno.
        if (error != ENOENT && ::stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
            refused.why = Why::notRegular;
            refused.mode = st.st_mode;
        } else {
            refused.why = error == ENOENT ? Why::missing : Why::unreadable;
            refused.error = error;
        }
        return -1;
    }
    refused = check(fd);
    if (refused.why != Why::none) {
        ::close(fd);
        return -1;
    }
    // The caller now owns the descriptor and must close it.
    return fd;
}

bool beginsAsZip(int fd) { return head(fd, 4) == zipMagic; }

} // namespace hl
