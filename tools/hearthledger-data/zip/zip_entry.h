// A workbook's zip container as the data tool reads it: checked by the shared household layer
// (data/zip_archive.h), opened and streamed through libzip within the bounds, with each
// refusal put in problems.
#pragma once

#include "data/zip_archive.h"
#include "table/problems.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct zip;

// The bounds on what reading a workbook may take, each declared by the floor that holds to it
// (the zip's in data/zip_archive.h, which both programs check a workbook with; the XML's in
// xml/xml_stream.h, the sheets' in readers/sheets.h, the shared strings' in
// readers/xlsx_parts.h): a hostile file is refused when it breaks one, after seconds and
// megabytes, whatever its headers claim.
namespace hl::tool::bounds {

using namespace hl::zip_bounds;
// What all the entries read of one workbook inflate to together: the twelve sheets of a
// workbook may not each take an entry's bound, so that its read ends in a few seconds.
constexpr std::int64_t workbookBytes = 3LL << 29;

} // namespace hl::tool::bounds

namespace hl::tool {

struct ZipClose {
    void operator()(zip* archive) const;
};

struct Archive {
    std::string path; // the workbook as the user named it, for the messages
    std::unique_ptr<zip, ZipClose> handle;
    // The bytes its entries have inflated to so far, counted against bounds::workbookBytes.
    mutable std::int64_t inflated = 0;
};

// Opens the workbook at path; false, with the reason in problems, when it is missing, no
// regular file (a FIFO is never waited on), over the size bound, an OLE2 compound file (how
// a password-protected workbook is stored), no zip or a truncated one, or a zip whose end
// record gives more entries or directory bytes than the bounds.
[[nodiscard]] bool openArchive(const std::string& path, Archive& archive, Problems& problems);

[[nodiscard]] bool hasEntry(const Archive& archive, const std::string& name);

// Gives the inflated bytes of the entry to sink in chunks, until sink returns false (then
// the result is false, and sink has said why) or the entry ends. The entry may inflate to
// at most bounds::inflation times its packed size (past it, a zip bomb) and
// bounds::entryBytes, and all entries read together bounds::workbookBytes: reading stops at
// the bound, and the refusal, "FILE:ENTRY: what", is
// added to problems, as is a damaged or encrypted entry.
[[nodiscard]] bool streamEntry(const Archive& archive, const std::string& name,
                               const std::function<bool(std::string_view)>& sink,
                               Problems& problems);

// The whole entry, when it inflates to at most limit bytes; false otherwise, with what is
// wrong in problems unless the entry is only longer than limit.
[[nodiscard]] bool readSmallEntry(const Archive& archive, const std::string& name,
                                  std::size_t limit, std::string& bytes, Problems& problems);

} // namespace hl::tool
