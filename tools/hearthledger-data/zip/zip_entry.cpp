// The zip container through libzip: the file checked through its own descriptor before
// libzip sees it, and every entry inflated in chunks with the inflated bytes counted here.
#include "zip/zip_entry.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace hl::tool {
namespace {

constexpr std::string_view compoundMagic{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};
constexpr std::string_view zipMagic{"PK\x03\x04", 4};

std::string kindOf(mode_t mode)
{
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "no regular file";
}

// The first bytes of the file open as fd, read from its start without moving its offset.
std::string head(int fd)
{
    std::array<char, 8> bytes{};
    const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), 0);
    return n > 0 ? std::string(bytes.data(), static_cast<std::size_t>(n)) : std::string();
}

// Whether the compound file open as fd names a stream "EncryptedPackage" (in UTF-16, as its
// directory does): the form a password-protected XLSX is kept in, where an old .xls holds a
// "Workbook". The file is at most the 64 MiB a workbook may be.
bool holdsEncryptedPackage(int fd)
{
    static constexpr std::string_view name{"E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32};
    std::vector<char> chunk(1 << 20);
    std::string carried;
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, chunk.data(), chunk.size(), at);
        if (n <= 0) return false;
        carried.append(chunk.data(), static_cast<std::size_t>(n));
        if (carried.find(name) != std::string::npos) return true;
        carried.erase(0, carried.size() - std::min(carried.size(), name.size() - 1));
        at += n;
    }
}

std::uint64_t little(const unsigned char* at, int bytes)
{
    std::uint64_t v = 0;
    for (int k = bytes; k-- > 0;) v = v << 8 | at[k];
    return v;
}

// The entries and the central directory's bytes that the zip's end record (or its zip64 end
// record) gives; empty when the file has none that can be read, which libzip then refuses.
std::optional<std::pair<std::uint64_t, std::uint64_t>> directoryOf(int fd, off_t size)
{
    constexpr off_t endRecord = 22, locator = 20, most = endRecord + 65535;
    const off_t from = size > most ? size - most : 0;
    std::vector<unsigned char> tail(static_cast<std::size_t>(size - from));
    if (tail.size() < endRecord ||
        ::pread(fd, tail.data(), tail.size(), from) != static_cast<ssize_t>(tail.size()))
        return {};
    std::size_t at = tail.size() - endRecord;
    while (std::memcmp(&tail[at], "PK\x05\x06", 4) != 0)
        if (at-- == 0) return {};
    std::uint64_t entries = little(&tail[at + 10], 2), bytes = little(&tail[at + 12], 4);
    if (entries != 0xFFFF && bytes != 0xFFFFFFFF) return std::pair{entries, bytes};
    // A zip64 end record, which the locator just before the end record points at.
    unsigned char record[56];
    if (at < static_cast<std::size_t>(locator) ||
        std::memcmp(&tail[at - locator], "PK\x06\x07", 4) != 0)
        return {};
    const std::uint64_t offset = little(&tail[at - locator + 8], 8);
    if (offset > static_cast<std::uint64_t>(size) ||
        ::pread(fd, record, sizeof record, static_cast<off_t>(offset)) != sizeof record ||
        std::memcmp(record, "PK\x06\x06", 4) != 0)
        return {};
    return std::pair{little(record + 32, 8), little(record + 40, 8)};
}

// Checks the file open as fd; the reason it may not be read, or empty.
std::string refusal(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::string("cannot read: ") + std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return kindOf(st.st_mode) + ", not a workbook file";
    if (st.st_size > bounds::fileBytes)
        return "a workbook of " + std::to_string(st.st_size) + " bytes, over the 64 MiB allowed";
    const std::string first = head(fd);
    if (first == compoundMagic && holdsEncryptedPackage(fd))
        return "an OLE2 compound file: a password-protected workbook (or an old .xls), "
               "which is not read; save it without a password as .ods or .xlsx";
    if (first == compoundMagic)
        return "an old .xls workbook (an OLE2 compound file), a format not read: open it in the "
               "spreadsheet and save it as .xlsx or .ods";
    if (const auto directory = directoryOf(fd, st.st_size)) {
        const auto [entries, bytes] = *directory;
        if (entries > static_cast<std::uint64_t>(bounds::entries))
            return "a zip of " + std::to_string(entries) +
                   " entries, over the 10,000 allowed: not a workbook";
        if (bytes > static_cast<std::uint64_t>(bounds::directoryBytes))
            return "a zip whose directory of entries takes " + std::to_string(bytes) +
                   " bytes, over the 4 MiB allowed: not a workbook";
    }
    return {};
}

} // namespace

void ZipClose::operator()(zip* archive) const { zip_discard(archive); }

bool openArchive(const std::string& path, Archive& archive, Problems& problems)
{
    archive.path = path;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A socket cannot be opened at all; say what it is, as for the others.
        const int error = errno;
        struct stat st {};
        if (error != ENOENT && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            problems.in(path, kindOf(st.st_mode) + ", not a workbook file");
        else
            problems.in(path, error == ENOENT
                                  ? "no such file or folder"
                                  : std::string("cannot read: ") + std::strerror(error));
        return false;
    }
    if (std::string why = refusal(fd); !why.empty()) {
        ::close(fd);
        problems.in(path, why);
        return false;
    }
    const bool zipped = head(fd).substr(0, 4) == zipMagic;
    int error = 0;
    zip* opened = zip_fdopen(fd, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!opened) {
        ::close(fd); // zip_fdopen closes it only when it succeeds
        problems.in(path, zipped ? "a truncated or damaged zip file, not a workbook"
                                 : "not a workbook: no zip file (ODS and XLSX files are)");
        return false;
    }
    archive.handle.reset(opened);
    return true;
}

bool hasEntry(const Archive& archive, const std::string& name)
{
    return zip_name_locate(archive.handle.get(), name.c_str(), 0) >= 0;
}

bool streamEntry(const Archive& archive, const std::string& name,
                 const std::function<bool(std::string_view)>& sink, Problems& problems)
{
    const std::string place = archive.path + ":" + name;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive.handle.get(), name.c_str(), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_COMP_SIZE)) {
        problems.in(place, "missing from the workbook");
        return false;
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
        problems.in(place, "encrypted (a password-protected workbook), not read");
        return false;
    }
    const std::int64_t packed = static_cast<std::int64_t>(st.comp_size);
    const std::int64_t limit = std::min(bounds::entryBytes, packed * bounds::inflation);
    zip_file_t* file = zip_fopen(archive.handle.get(), name.c_str(), 0);
    if (!file) {
        problems.in(place, std::string("cannot be read: ") +
                               zip_error_strerror(zip_get_error(archive.handle.get())));
        return false;
    }
    std::array<char, 64 * 1024> chunk{};
    std::int64_t inflated = 0;
    bool ok = true;
    for (;;) {
        // One byte past the bound is asked for, so that an entry that reaches the bound
        // exactly is still whole.
        const std::int64_t room = std::min<std::int64_t>(chunk.size(), limit + 1 - inflated);
        const zip_int64_t n = zip_fread(file, chunk.data(), static_cast<zip_uint64_t>(room));
        if (n < 0) {
            problems.in(place,
                        std::string("damaged: ") + zip_error_strerror(zip_file_get_error(file)));
            ok = false;
            break;
        }
        if (n == 0) break;
        inflated += n;
        if (inflated > limit) {
            // Only the ratio marks a bomb: an entry may be large and still a real sheet's.
            problems.in(place, limit == bounds::entryBytes
                                   ? "inflates past the 1 GiB allowed, not read"
                                   : "inflates past 100 times its packed size of " +
                                         std::to_string(packed) + " bytes: a zip bomb, not read");
            ok = false;
            break;
        }
        if (!sink({chunk.data(), static_cast<std::size_t>(n)})) {
            ok = false;
            break;
        }
    }
    zip_fclose(file);
    return ok;
}

bool readSmallEntry(const Archive& archive, const std::string& name, std::size_t limit,
                    std::string& bytes, Problems& problems)
{
    bytes.clear();
    bool small = true;
    Problems quiet;
    const bool read = streamEntry(
        archive, name,
        [&](std::string_view chunk) {
            small = bytes.size() + chunk.size() <= limit;
            if (small) bytes.append(chunk);
            return small;
        },
        quiet);
    if (!read && small)
        problems.lines.insert(problems.lines.end(), quiet.lines.begin(), quiet.lines.end());
    return read;
}

} // namespace hl::tool
