// The sheets of an OpenDocument spreadsheet (content.xml of an .ods file, or a flat .fods
// file, which holds the same body in one XML file) read into tables.
#pragma once

#include "readers/sheets.h"
#include "zip/zip_entry.h"

namespace hl::tool {

// Reads every sheet of the open ODS archive into sheets; false, with what is wrong in
// problems, for an encrypted workbook, a broken bound or a damaged entry.
[[nodiscard]] bool readOds(const Archive& archive, WorkbookSheets& sheets, Problems& problems);

// Reads every sheet of the flat OpenDocument spreadsheet at path, as readOds does an
// archive's content.xml.
[[nodiscard]] bool readFlatOds(const std::string& path, WorkbookSheets& sheets, Problems& problems);

} // namespace hl::tool
