// The sheets of a new household workbook: every source the viewer's files are made from,
// with nothing in them yet but what the household does not type (years, dates, totals).
#pragma once

#include "writers/export_sheets.h"

#include <vector>

namespace hl::tool {

// The series sheet (the years 1966 to 2000, a column per series, the pages' names above the
// codes, each total a formula over its items), a balances-YYYY sheet per year with every
// date of the year, and the key.
[[nodiscard]] std::vector<Sheet> newWorkbookSheets();

} // namespace hl::tool
