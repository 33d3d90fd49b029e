// A workbook's zip container as both programs open it: the file checked through its own
// descriptor (regular, within the size bound, no OLE2 compound file, an end record within
// the bounds) before libzip sees it, and each entry inflated in chunks with the inflated
// bytes counted here. The callers say what a refusal means in their own words.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

struct zip;

// The bounds on what opening a workbook may take: a hostile file is refused when it breaks
// one, after seconds and megabytes, whatever its headers claim.
namespace hl::zip_bounds {

constexpr std::int64_t fileBytes = 64LL << 20; // the workbook file itself
constexpr std::int64_t entryBytes = 1LL << 30; // what one zip entry inflates to
constexpr std::int64_t inflation = 100;        // ... and at most this many times its size
// The zip's entries and its central directory's bytes, as its end record gives them, checked
// before the directory is read; a workbook has tens of entries.
constexpr std::int64_t entries = 10000;
constexpr std::int64_t directoryBytes = 4LL << 20;

} // namespace hl::zip_bounds

namespace hl {

// What the zip's end record (or its zip64 end record, which the locator before the end
// record points at) gives: the entries and the central directory's bytes.
struct ZipDirectory {
    std::uint64_t entries = 0, bytes = 0;
};

// The directory of the file open as fd, of size bytes, from the last end record in its last
// 64 KiB; nothing when it has none that can be read.
[[nodiscard]] std::optional<ZipDirectory> zipDirectory(int fd, off_t size);

// Why a file was not opened as a zip, with what the reason needs to be said.
struct ZipRefusal {
    enum class Why {
        none,
        missing,        // no such file or folder
        unreadable,     // cannot be opened or checked: error
        notRegular,     // a folder, a FIFO, a socket or a device: mode
        tooLarge,       // over fileBytes: size
        compound,       // an OLE2 compound file: a password-protected workbook, or an old .xls
        manyEntries,    // more entries than the bound: count
        largeDirectory, // a directory of more bytes than the bound: count
        damaged,        // begins as a zip, but libzip cannot open it
        notZip,         // no zip at all
    } why = Why::none;
    int error = 0;
    mode_t mode = 0;
    std::int64_t size = 0;
    std::uint64_t count = 0;
};

// The zip at path, opened read-only with libzip's consistency checks; null with refused set
// when it is not one that may be read. A FIFO is never waited on. Close it with zip_discard.
[[nodiscard]] zip* openZip(const char* path, ZipRefusal& refused);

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
[[nodiscard]] EntryRead streamZipEntry(zip* archive, const char* name,
                                       const std::function<bool(std::string_view)>& sink);

} // namespace hl
