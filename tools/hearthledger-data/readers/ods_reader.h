// The sheets of an OpenDocument spreadsheet (content.xml of an .ods file) read into tables.
#pragma once

#include "readers/sheets.h"
#include "zip/zip_entry.h"

namespace hl::tool {

// Reads every sheet of the open ODS archive into sheets; false, with what is wrong in
// problems, for an encrypted workbook, a broken bound or a damaged entry.
[[nodiscard]] bool readOds(const Archive& archive, WorkbookSheets& sheets, Problems& problems);

} // namespace hl::tool
