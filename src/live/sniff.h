// A workbook known by its content, as the data tool knows it, without a zip library: the
// zip's end record and central directory are read within bounds, and the one entry whose
// bytes decide (an ODS file's mimetype, stored) is read straight from the file.
#pragma once

namespace hl::live {

enum class WorkbookKind { none, ods, xlsx };

// What the file at path is: an ODS workbook (a "mimetype" entry, stored, holding
// "application/vnd.oasis.opendocument.spreadsheet"), an XLSX workbook ("[Content_Types].xml"
// and "xl/workbook.xml"), or none: anything else, a folder, a FIFO or a device included,
// which is never read.
[[nodiscard]] WorkbookKind sniffWorkbook(const char* path);

} // namespace hl::live
