// The workbooks export writes: the sheets of a data folder as the entries of an ODS or an
// XLSX file. Dates are date cells shown as YYYY-MM-DD, amounts numbers shown with two
// decimals, years whole numbers; every value is written from its integers as decimal text.
#pragma once

#include "writers/export_sheets.h"
#include "zip/zip_writer.h"

#include <string>
#include <vector>

namespace hl::tool {

// The OpenDocument spreadsheet: mimetype first (to be stored), then content.xml, styles.xml,
// meta.xml, settings.xml (each sheet's header row and first column frozen) and
// META-INF/manifest.xml, which lists the others.
[[nodiscard]] std::vector<ZipEntry> odsEntries(const std::vector<Sheet>& sheets);

// The Office Open XML workbook: [Content_Types].xml, the relationships, xl/workbook.xml,
// xl/styles.xml and a worksheet per sheet, strings inline, its header row and first column
// frozen.
[[nodiscard]] std::vector<ZipEntry> xlsxEntries(const std::vector<Sheet>& sheets);

} // namespace hl::tool
