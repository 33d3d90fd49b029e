// The zip container through libzip, within the bounds, for both programs.
#include "data/zip_archive.h"

#include "data/file_read.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace hl {
namespace {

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
    return n > 0 ? std::string(bytes.data(), static_cast<std::size_t>(n)) : std::string();
}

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
    constexpr off_t endRecord = 22, locator = 20, most = endRecord + 65535;
    const off_t from = size > most ? size - most : 0;
    std::vector<unsigned char> tail(static_cast<std::size_t>(size - from));
    if (tail.size() < endRecord || !readAt(fd, tail.data(), tail.size(), from)) return {};
    std::size_t at = tail.size() - endRecord;
    while (std::memcmp(&tail[at], "PK\x05\x06", 4) != 0)
        if (at-- == 0) return {};
    const std::uint64_t entries = little(&tail[at + 10], 2), bytes = little(&tail[at + 12], 4);
    if (entries != 0xFFFF && bytes != 0xFFFFFFFF) return ZipDirectory{entries, bytes};
    // A zip64 end record, which the locator just before the end record points at.
    unsigned char record[56];
    if (at < static_cast<std::size_t>(locator) ||
        std::memcmp(&tail[at - locator], "PK\x06\x07", 4) != 0)
        return {};
    const std::uint64_t offset = little(&tail[at - locator + 8], 8);
    if (offset > static_cast<std::uint64_t>(size) ||
        !readAt(fd, record, sizeof record, static_cast<off_t>(offset)) ||
        std::memcmp(record, "PK\x06\x06", 4) != 0)
        return {};
    return ZipDirectory{little(record + 32, 8), little(record + 40, 8)};
}

zip* openZip(const char* path, ZipRefusal& refused)
{
    using Why = ZipRefusal::Why;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A socket cannot be opened at all; it is said what it is, as the others are.
        const int error = errno;
        struct stat st {};
        refused = ZipRefusal{};
        if (error != ENOENT && ::stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
            refused.why = Why::notRegular;
            refused.mode = st.st_mode;
        } else {
            refused.why = error == ENOENT ? Why::missing : Why::unreadable;
            refused.error = error;
        }
        return nullptr;
    }
    refused = check(fd);
    if (refused.why != Why::none) {
        ::close(fd);
        return nullptr;
    }
    const bool zipped = head(fd, 4) == zipMagic;
    int error = 0;
    zip* opened = zip_fdopen(fd, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!opened) {
        ::close(fd); // zip_fdopen closes it only when it succeeds
        refused.why = zipped ? Why::damaged : Why::notZip;
    }
    return opened;
}

EntryRead streamZipEntry(zip* archive, const char* name,
                         const std::function<bool(std::string_view)>& sink)
{
    using End = EntryRead::End;
    EntryRead read;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, name, 0, &st) != 0 || !(st.valid & ZIP_STAT_COMP_SIZE))
        read.end = End::missing;
    else if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        read.end = End::encrypted;
    if (read.end != End::whole) return read;
    read.packed = static_cast<std::int64_t>(st.comp_size);
    const std::int64_t limit =
        std::min(zip_bounds::entryBytes, read.packed * zip_bounds::inflation);
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (!file) {
        read.end = End::unopened;
        read.detail = zip_error_strerror(zip_get_error(archive));
        return read;
    }
    std::array<char, 64 * 1024> chunk{};
    std::int64_t inflated = 0;
    for (;;) {
        // One byte past the bound is asked for, so that an entry that reaches the bound
        // exactly is still whole.
        const std::int64_t room = std::min<std::int64_t>(chunk.size(), limit + 1 - inflated);
        const zip_int64_t n = zip_fread(file, chunk.data(), static_cast<zip_uint64_t>(room));
        if (n < 0) {
            read.end = End::damaged;
            read.detail = zip_error_strerror(zip_file_get_error(file));
            break;
        }
        if (n == 0) break;
        inflated += n;
        if (inflated > limit) {
            // Only the ratio marks a bomb: an entry may be large and still a real sheet's.
            read.end = limit == zip_bounds::entryBytes ? End::tooLarge : End::bomb;
            break;
        }
        if (!sink({chunk.data(), static_cast<std::size_t>(n)})) {
            read.end = End::stopped;
            break;
        }
    }
    zip_fclose(file);
    return read;
}

} // namespace hl
