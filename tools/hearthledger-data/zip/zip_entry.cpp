// The zip container as the data tool reads it: checked by the shared household layer
// (data/zip_archive.h), then opened and streamed through libzip within the bounds, each
// refusal said here as "FILE: what" or "FILE:ENTRY: what".
#include "zip/zip_entry.h"

#include "table/file_kind.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace hl::tool {
namespace {

// The zip at path, opened read-only with libzip's consistency checks once the shared checks
// have passed; null with refused set when it is not one that may be read.
zip* openZip(const char* path, ZipRefusal& refused)
{
    using Why = ZipRefusal::Why;
    const int fd = openCheckedZip(path, refused);
    if (fd < 0) return nullptr;
    const bool zipped = beginsAsZip(fd);
    int error = 0;
    zip* opened = zip_fdopen(fd, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!opened) {
        ::close(fd); // zip_fdopen closes it only when it succeeds
        refused.why = zipped ? Why::damaged : Why::notZip;
    }
    return opened;
}

// How the reading of one entry ended.
struct EntryRead {
    enum class End {
        whole,
        stopped,   // the sink returned false
        missing,   // no such entry
        encrypted, // a password-protected workbook's
        unopened,  // libzip cannot open it: detail
        damaged,   // inflating it failed: detail
        tooLarge,  // it inflates past entryBytes
        bomb,      // it inflates past inflation times its packed size
    } end = End::whole;
    std::string detail;      // libzip's words for unopened and damaged
    std::int64_t packed = 0; // its packed size, once known
};

// Gives the inflated bytes of the entry to sink in chunks until sink returns false or the
// entry ends; reading stops at the bounds on what an entry may inflate to.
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
    const std::int64_t limit = std::min(bounds::entryBytes, read.packed * bounds::inflation);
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
            read.end = limit == bounds::entryBytes ? End::tooLarge : End::bomb;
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

// Whether the compound file at path names a stream "EncryptedPackage" (in UTF-16, as its
// directory does): the form a password-protected XLSX is kept in, where an old .xls holds a
// "Workbook". The file is at most the 64 MiB a workbook may be.
bool holdsEncryptedPackage(const std::string& path)
{
    static constexpr std::string_view name{"E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32};
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    std::vector<char> chunk(1 << 20);
    std::string carried;
    bool found = false;
    for (off_t at = 0; !found;) {
        const ssize_t n = ::pread(fd, chunk.data(), chunk.size(), at);
        if (n <= 0) break;
        carried.append(chunk.data(), static_cast<std::size_t>(n));
        found = carried.find(name) != std::string::npos;
        carried.erase(0, carried.size() - std::min(carried.size(), name.size() - 1));
        at += n;
    }
    ::close(fd);
    return found;
}

// What is wrong with the file at path, as said to the user.
std::string refusalText(const std::string& path, const ZipRefusal& refused)
{
    using Why = ZipRefusal::Why;
    switch (refused.why) {
    case Why::none:
        break;
    case Why::missing:
        return "no such file or folder";
    case Why::unreadable:
        return std::string("cannot read: ") + std::strerror(refused.error);
    case Why::notRegular:
        return std::string(fileKind(refused.mode)) + ", not a workbook file";
    case Why::tooLarge:
        return "a workbook of " + std::to_string(refused.size) + " bytes, over the " +
               sizeText(bounds::fileBytes) + " allowed";
    case Why::compound:
        if (holdsEncryptedPackage(path))
            return "an OLE2 compound file: a password-protected workbook (or an old .xls), "
                   "which is not read; save it without a password as .ods or .xlsx";
        return "an old .xls workbook (an OLE2 compound file), a format not read: open it in the "
               "spreadsheet and save it as .xlsx or .ods";
    case Why::manyEntries:
        return "a zip of " + std::to_string(refused.count) + " entries, over the " +
               grouped(bounds::entries) + " allowed: not a workbook";
    case Why::largeDirectory:
        return "a zip whose directory of entries takes " + std::to_string(refused.count) +
               " bytes, over the " + sizeText(bounds::directoryBytes) + " allowed: not a workbook";
    case Why::damaged:
        return "a truncated or damaged zip file, not a workbook";
    case Why::notZip:
        return "not a workbook: no zip file (ODS and XLSX files are)";
    }
    return {};
}

// How reading the entry ended, as said to the user; empty for an entry read whole, or
// stopped by its sink, which has said why itself.
std::string endText(const EntryRead& read)
{
    using End = EntryRead::End;
    switch (read.end) {
    case End::whole:
    case End::stopped:
        break;
    case End::missing:
        return "missing from the workbook";
    case End::encrypted:
        return "encrypted (a password-protected workbook), not read";
    case End::unopened:
        return "cannot be read: " + read.detail;
    case End::damaged:
        return "damaged: " + read.detail;
    case End::tooLarge:
        return "inflates past the " + sizeText(bounds::entryBytes) + " allowed, not read";
    case End::bomb:
        return "inflates past " + std::to_string(bounds::inflation) + " times its packed size of " +
               std::to_string(read.packed) + " bytes: a zip bomb, not read";
    }
    return {};
}

} // namespace

void ZipClose::operator()(zip* archive) const { zip_discard(archive); }

bool openArchive(const std::string& path, Archive& archive, Problems& problems)
{
    archive.path = path;
    ZipRefusal refused;
    archive.handle.reset(openZip(path.c_str(), refused));
    if (!archive.handle) problems.in(path, refusalText(path, refused));
    return archive.handle != nullptr;
}

bool hasEntry(const Archive& archive, const std::string& name)
{
    return zip_name_locate(archive.handle.get(), name.c_str(), 0) >= 0;
}

bool streamEntry(const Archive& archive, const std::string& name,
                 const std::function<bool(std::string_view)>& sink, Problems& problems)
{
    const std::string place = archive.path + ":" + name;
    // Every entry read of the workbook counts against the bound on them all.
    const auto counted = [&](std::string_view chunk) {
        archive.inflated += static_cast<std::int64_t>(chunk.size());
        if (archive.inflated > bounds::workbookBytes) {
            problems.in(place, "the workbook's entries inflate past the " +
                                   sizeText(bounds::workbookBytes) + " allowed in all, not read");
            return false;
        }
        return sink(chunk);
    };
    const EntryRead read = streamZipEntry(archive.handle.get(), name.c_str(), counted);
    if (std::string why = endText(read); !why.empty()) problems.in(place, why);
    return read.end == EntryRead::End::whole;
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
