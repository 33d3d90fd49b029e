// Workbooks: the household's sources as the sheets of one ODS or XLSX file, read into the
// tables that the series and balances rules check, and written from the data files.
#pragma once

#include "data/workbook_kind.h"
#include "table/problems.h"
#include "table/sources.h"

#include <string>

namespace hl::tool {

using hl::WorkbookKind;

// The kind of the file at path by the rule of data/workbook_kind.h, which the viewer asks too.
[[nodiscard]] WorkbookKind workbookKind(const std::string& path);

// Reads the sheets "series" and "balances-1991" ... "balances-2001" of the workbook at
// path into sources, each known by its folded name ("Balances 1991" is balances-1991); the
// sheets left alone but the key are named in one line on the error stream, each with the
// source it comes closest to. False, with what is wrong in problems and sources left empty,
// when the workbook cannot be read or breaks a bound.
[[nodiscard]] bool readWorkbook(const std::string& path, Sources& sources, Problems& problems);

} // namespace hl::tool
