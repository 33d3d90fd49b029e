// Zip sniffing: the end-of-central-directory record found in the file's last 64 KiB, then
// the central directory's entries, each checked by name. A zip64 archive, a split archive or
// a directory larger than the bound is no workbook here.
#include "live/sniff.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace hl::live {
namespace {

// Tells ODS and XLSX workbooks from other files by reading only a few zip structures.
// sniffWorkbook runs its steps in order, each only if the one before held: a regular file,
// findDirectory for the central directory's place, then readEntries, which walks the entries and
// sets flags in Found. A candidate ODS entry is passed on to holdsOdsType, which compares its
// bytes. The reads go through readAt at explicit offsets, so no step relies on a file position
// left by another.
constexpr std::size_t endRecordSize = 22;
constexpr std::size_t commentLimit = 0xffff;
constexpr std::size_t entryHeaderSize = 46;
constexpr std::size_t localHeaderSize = 30;
constexpr std::uint32_t directoryLimit = 4u << 20; // a workbook's directory is kilobytes
constexpr std::string_view odsType = "application/vnd.oasis.opendocument.spreadsheet";

std::uint32_t le16(const unsigned char* p)
{
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
}
std::uint32_t le32(const unsigned char* p) { return le16(p) | le16(p + 2) << 16; }

// pread may return fewer bytes than asked, so the loop continues from done; reaching the end of
// the file early counts as failure, like an error.
bool readAt(int fd, void* buffer, std::size_t size, off_t at)
{
    auto* b = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd, b + done, size - done, at + static_cast<off_t>(done));
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

struct Directory {
    std::uint32_t entries = 0, size = 0, offset = 0;
};

// The central directory's place from the end record, the last one whose comment reaches
// exactly to the end of the file.
bool findDirectory(int fd, off_t fileSize, Directory& dir)
{
    if (fileSize < static_cast<off_t>(endRecordSize)) return false;
    // The 22-byte record plus the longest comment, 65535, makes 65557 bytes, so the record cannot
    // begin further from the end.
    std::size_t tailSize =
        static_cast<std::size_t>(std::min<off_t>(fileSize, endRecordSize + commentLimit));
    std::string tail(tailSize, '\0');
    off_t tailStart = fileSize - static_cast<off_t>(tailSize);
    if (!readAt(fd, tail.data(), tailSize, tailStart)) return false;
    const auto* t = reinterpret_cast<const unsigned char*>(tail.data());
    // The test comes before the decrement: the body starts at tailSize - 22 and ends at 0 without
    // the unsigned index wrapping. A 22-byte file gets one try.
    for (std::size_t at = tailSize - endRecordSize + 1; at-- > 0;) {
        const unsigned char* r = t + at;
        if (le32(r) != 0x06054b50 || at + endRecordSize + le16(r + 20) != tailSize) continue;
        if (le16(r + 4) != 0 || le16(r + 6) != 0 || le16(r + 8) != le16(r + 10)) return false;
        dir = {le16(r + 10), le32(r + 12), le32(r + 16)};
        off_t recordAt = tailStart + static_cast<off_t>(at);
        // 0xffff entries marks a zip64 archive; the directory must also end no later than where
        // the end record starts.
        return dir.entries != 0xffff && dir.size <= directoryLimit &&
               static_cast<off_t>(dir.offset) + dir.size <= recordAt;
    }
    return false;
}

struct Found {
    bool contentTypes = false, workbookPart = false, odsMimetype = false;
};

// Whether the stored entry whose local header is at offset holds exactly the ODS type.
bool holdsOdsType(int fd, std::uint32_t offset)
{
    unsigned char local[localHeaderSize];
    if (!readAt(fd, local, sizeof local, offset) || le32(local) != 0x04034b50) return false;
    std::uint32_t nameLength = le16(local + 26), extraLength = le16(local + 28);
    char bytes[8 + odsType.size() + 1];
    if (nameLength != 8 || !readAt(fd, bytes, 8, offset + localHeaderSize) ||
        std::string_view(bytes, 8) != "mimetype")
        return false;
    // The local header's own lengths place the data: with the 8-byte name and no extra field it
    // starts 38 bytes after offset.
    off_t data = static_cast<off_t>(offset) + localHeaderSize + nameLength + extraLength;
    return readAt(fd, bytes, odsType.size(), data) &&
           std::string_view(bytes, odsType.size()) == odsType;
}

bool readEntries(int fd, const Directory& dir, Found& found)
{
    std::string bytes(dir.size, '\0');
    if (!readAt(fd, bytes.data(), bytes.size(), dir.offset)) return false;
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < dir.entries; ++i) {
        // at never exceeds dir.size, because next is checked before it becomes at, so the
        // subtraction cannot wrap.
        if (dir.size - at < entryHeaderSize || le32(d + at) != 0x02014b50) return false;
        const unsigned char* e = d + at;
        std::size_t nameLength = le16(e + 28);
        std::size_t next = at + entryHeaderSize + nameLength + le16(e + 30) + le16(e + 32);
        if (next > dir.size) return false;
        std::string_view name(bytes.data() + at + entryHeaderSize, nameLength);
        if (name == "[Content_Types].xml") found.contentTypes = true;
        if (name == "xl/workbook.xml") found.workbookPart = true;
        // Only method 0 with both sizes 46, the length of odsType, leads to the read; a later
        // entry that qualifies replaces the earlier answer.
        if (name == "mimetype" && le16(e + 10) == 0 && le32(e + 20) == odsType.size() &&
            le32(e + 24) == odsType.size())
            found.odsMimetype = holdsOdsType(fd, le32(e + 42));
        at = next;
    }
    return true;
}

} // namespace

WorkbookKind sniffWorkbook(const char* path)
{
    // O_NONBLOCK lets the open of a FIFO return without waiting for a writer; S_ISREG then turns
    // it away before any read.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return WorkbookKind::none;
    struct stat st {};
    Directory dir;
    Found found;
    bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                findDirectory(fd, st.st_size, dir) && readEntries(fd, dir, found);
    ::close(fd);
    if (!read) return WorkbookKind::none;
    if (found.odsMimetype) return WorkbookKind::ods;
    if (found.contentTypes && found.workbookPart) return WorkbookKind::xlsx;
    return WorkbookKind::none;
}

} // namespace hl::live
