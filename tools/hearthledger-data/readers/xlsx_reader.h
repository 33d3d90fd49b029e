// The sheets of an Office Open XML workbook (.xlsx) read into tables.
#pragma once

#include "readers/sheets.h"
#include "zip/zip_entry.h"

#include <string>

namespace hl::tool {

// Reads the sheets of the open XLSX archive, whose workbook part is the entry part, into
// sheets; false, with what is wrong in problems, for a broken bound or a damaged part.
[[nodiscard]] bool readXlsx(const Archive& archive, const std::string& part, WorkbookSheets& sheets,
                            Problems& problems);

} // namespace hl::tool
