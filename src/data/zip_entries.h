// The zip's central directory as the workbook rule reads it, each entry checked against its
// local header, and the small entries that tell a workbook's kind read straight from the
// file: stored, or deflated through zlib, within the bounds of data/zip_archive.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace hl {

// One entry as the central directory gives it, with where its data begins in the file.
struct ZipEntryInfo {
    std::string name;
    std::uint16_t flags = 0, method = 0;
    std::uint32_t crc = 0;
    std::uint64_t packed = 0, size = 0, data = 0;
};

// The entries of the zip open as fd, of size bytes; nothing when it is no consistent zip: no
// end record with nothing after its comment, a zip of more than one disk, a directory that
// does not end where the end record (or the zip64 end record) begins or holds other than the
// entries it counts, malformed extra fields, two entries of one name, or an entry whose local
// header does not match its record (its version, method, time, name, and its checksum and
// sizes unless they follow the data) or whose data runs into the directory.
[[nodiscard]] std::optional<std::vector<ZipEntryInfo>> zipEntries(int fd, off_t size);

// The first entry of that name, or null.
[[nodiscard]] const ZipEntryInfo* findEntry(const std::vector<ZipEntryInfo>& entries,
                                            std::string_view name);

// The entry's bytes, whole, when it is stored or deflated, not encrypted, inflates to at most
// limit bytes (and at most zip_bounds::inflation times its packed size), and its bytes are the
// size and the CRC that the directory gives; false otherwise.
[[nodiscard]] bool readSmallEntry(int fd, const ZipEntryInfo& entry, std::size_t limit,
                                  std::string& bytes);

} // namespace hl
