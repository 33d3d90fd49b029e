// The source record: the small file of a data folder that names the workbook its data files
// were imported from, read by the viewer and written by the data tool's import.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace hl {

// Hidden, as the tool's journal is. Line 1 is the workbook's absolute path; line 2 says
// what the workbook was at the import: "modified NANOSECONDS size BYTES". Lines after them
// are each a word, a space and its value: "file device DEVICE inode INODE", the file the
// workbook was; "boot ID", the boot of the machine an import that did not reach the disk ran
// in. A line of another word is passed over, left for a later version to write.
constexpr std::string_view sourceRecordName = ".hearthledger-source";
constexpr std::string_view sourceRecordTemporary = ".hearthledger-source.tmp";
constexpr std::size_t sourceRecordLimit = 8192; // a longer file is no source record
constexpr std::size_t sourcePathCapacity = 4096;
constexpr std::size_t bootIdCapacity = 64; // the kernel's boot ids have 36 characters
// Where the kernel says which boot of the machine is running.
constexpr const char* bootIdFile = "/proc/sys/kernel/random/boot_id";

struct SourceRecord {
    std::array<char, sourcePathCapacity> path{}; // absolute, no '\n' and no NUL, NUL-ended
    std::size_t pathLength = 0;
    std::int64_t modifiedNs = 0; // the workbook's modification time, in ns since the epoch
    std::int64_t size = 0;       // its size in bytes
    // The file the workbook was, when the record says it (a record of an older import does
    // not): with the time and size, what tells a save from a notice that changed nothing.
    bool identified = false;
    std::uint64_t device = 0, inode = 0;
    // The boot an import that did not reach the disk ran in; empty for an import that did.
    std::array<char, bootIdCapacity> boot{};
    std::size_t bootLength = 0;

    [[nodiscard]] std::string_view workbook() const { return {path.data(), pathLength}; }
    [[nodiscard]] std::string_view bootId() const { return {boot.data(), bootLength}; }
};

// The record's text into out; its length, or 0 when the path cannot be recorded (not
// absolute, empty, too long, holding '\n' or NUL) or out is too small.
[[nodiscard]] std::size_t formatSourceRecord(const SourceRecord& record, std::span<char> out);

// The record a text holds: the two lines and the lines after them, each ended by '\n', as
// formatSourceRecord writes them (and lines of other words, passed over); false for anything
// else.
[[nodiscard]] bool parseSourceRecord(std::string_view text, SourceRecord& record);

enum class SourceRead {
    read,       // record holds the folder's source
    missing,    // the folder has no source record
    notRegular, // a FIFO, a device, a socket or a folder under its name, never read
    tooLong,    // longer than sourceRecordLimit
    malformed,  // not the two lines of a record
    unreadable, // could not be opened or read; errno says why
    notPrivate, // the folder or the record is not the user's alone (readPrivateSourceRecord)
};

// The source record of the data folder dir: opened without following a link and without
// blocking, checked to be a regular file, and read whole within sourceRecordLimit.
[[nodiscard]] SourceRead readSourceRecord(const char* dir, SourceRecord& record);

// readSourceRecord for a reader that acts on the record (the viewer, which imports the
// workbook it names into the folder): notPrivate unless the folder and the record are both
// owned by the user and writable by no one else, as a record another user could have
// written would make the user import a workbook of the user's into a folder of theirs.
[[nodiscard]] SourceRead readPrivateSourceRecord(const char* dir, SourceRecord& record);

// The record of the workbook at the absolute path as it is now (its time, size, device and
// inode); false, with errno set, when it cannot be looked at or its path cannot be recorded.
[[nodiscard]] bool describeSource(const char* absolutePath, SourceRecord& record);

// Writes the record into dir whole or not at all: a temporary beside it, synced, renamed
// over the record, and the folder synced. False with errno set when a step fails; then no
// temporary is left. Writers of one folder hold the folder's lock, so one temporary name
// serves them all.
[[nodiscard]] bool writeSourceRecord(const char* dir, const SourceRecord& record);

enum class SourceNow { same, changed, missing };

// Whether the recorded workbook has changed since the import: its time or size differ (or
// its device or inode, where the record has them), or it is gone (or is no regular file).
[[nodiscard]] SourceNow sourceNow(const SourceRecord& record);

// The running boot's id, read from the file (bootIdFile but in tests) into the record, for an
// import that does not reach the disk; false when it cannot be read or is no boot id.
[[nodiscard]] bool recordBoot(SourceRecord& record, const char* idFile = bootIdFile);

// Whether the record's import did not reach the disk and ran in another boot than the one
// that runs now (by the file's id): after a crash of the machine its set may be older than
// the record, or empty, and the workbook is to be imported again. A boot that cannot be read
// now is taken as another.
[[nodiscard]] bool fromAnotherBoot(const SourceRecord& record, const char* idFile = bootIdFile);

} // namespace hl
