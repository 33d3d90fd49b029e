// The parts of an XLSX workbook that its sheets need, once the rule of data/workbook_kind.h has
// found its workbook part: its sheets and date system, their relationships to part names, the
// styles that show dates and the shared strings.
#pragma once

#include "xml/xml_stream.h"
#include "zip/zip_entry.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hl::tool::bounds {

constexpr std::int64_t sharedStrings = 1000000;  // an XLSX file's shared strings ...
constexpr std::int64_t sharedBytes = 16LL << 20; // ... and their text

} // namespace hl::tool::bounds

namespace hl::tool {

// The namespaces of the parts, told apart by the readers of them: the spreadsheet's own
// elements, the relationship ids its workbook names its sheets by, and the package's
// relationships and content types. The first two in both their transitional and their
// strict URIs.
enum XlsxNamespace { spreadsheetNs, relationshipNs, packageRelationshipNs, contentTypeNs };
[[nodiscard]] const std::vector<XmlNamespace>& xlsxNamespaces();

struct XlsxSheet {
    std::string name;
    std::string entry; // the zip entry of its worksheet part
};

struct XlsxWorkbook {
    std::vector<XlsxSheet> sheets; // in the workbook's order
    bool system1904 = false;
    std::string styles, sharedStrings; // their entries, empty when the workbook has none
};

[[nodiscard]] bool readWorkbookPart(const Archive& archive, const std::string& part,
                                    XlsxWorkbook& workbook, Problems& problems);

// For each cell style (the s of a cell), whether it shows a number as a date.
[[nodiscard]] bool readDateStyles(const Archive& archive, const std::string& entry,
                                  std::vector<bool>& dateStyles, Problems& problems);

// The shared strings in one block of text, string k from offsets[k] to offsets[k + 1].
struct SharedStrings {
    std::string text;
    std::vector<std::uint32_t> offsets{0};
    [[nodiscard]] std::size_t size() const { return offsets.size() - 1; }
    [[nodiscard]] std::string at(std::size_t k) const
    {
        return text.substr(offsets[k], offsets[k + 1] - offsets[k]);
    }
};

[[nodiscard]] bool readSharedStrings(const Archive& archive, const std::string& entry,
                                     SharedStrings& strings, Problems& problems);

} // namespace hl::tool
