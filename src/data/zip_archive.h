// A workbook's zip container as both programs check it before reading: the file checked
// through its own descriptor (regular, within the size bound, no OLE2 compound file) and the
// zip's end record, read here, within the bounds. The callers say what a refusal means in
// their own words.
#pragma once

#include <cstdint>
#include <optional>
#include <sys/types.h>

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
// What an entry that tells a workbook's kind inflates to: its mimetype and its content types
// take bytes to kilobytes.
constexpr std::int64_t kindEntryBytes = 4LL << 20;

} // namespace hl::zip_bounds

namespace hl {

// What the zip's end record (or its zip64 end record, which the locator before the end
// record points at) gives: the entries, the central directory's bytes and where it starts;
// and where the directory must end (at the zip64 end record or the end record), and whether
// the end record's comment reaches the end of the file exactly.
struct ZipDirectory {
    std::uint64_t entries = 0, bytes = 0, offset = 0;
    std::uint64_t endsAt = 0;
    bool oneDisk = true;  // no part of the zip said to be on another disk
    bool endsFile = true; // no bytes after the end record's comment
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
        damaged,        // begins as a zip, but cannot be opened as one
        notZip,         // no zip at all
    } why = Why::none;
    int error = 0;
    mode_t mode = 0;
    std::int64_t size = 0;
    std::uint64_t count = 0;
};

// The file at path opened read-only and checked: regular, within the size bound, no OLE2
// compound file, and no end record that breaks the bounds on entries and directory bytes.
// Its descriptor, or -1 with refused set. A FIFO is never waited on. Whether it is a
// consistent zip is the reader's to say, which sets damaged or notZip when it is not.
[[nodiscard]] int openCheckedZip(const char* path, ZipRefusal& refused);

// Whether the file open as fd begins as a zip (with a local header), which tells a zip that
// cannot be read, damaged, from a file that is none.
[[nodiscard]] bool beginsAsZip(int fd);

} // namespace hl
