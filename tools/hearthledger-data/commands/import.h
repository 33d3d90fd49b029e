// import: the household's sources made into the viewer's data files in a folder, all of them
// or, on any error, none. The sources are read into tables first (readers/csv_sources.h for a
// folder of CSV files, readers/workbook.h for a workbook); the series and balances rules
// (rules/import_rules.h) then check the tables, whatever their form.
#pragma once

#include "rules/import_rules.h"

#include <optional>
#include <string>

namespace hl::tool {

// The command: 0 when every data file was written, 2 after any error (then DIR is as it was).
// dates and decimalMark are import's --dates and --decimal; cache is --cache, for a folder
// that holds a copy of the workbook (the viewer's own cache of it): the set is written
// through its journal and under its lock as always, but nothing is synced to the disk.
[[nodiscard]] int runImport(const std::string& src, const std::string& dir,
                            DateOrder dates = DateOrder::fromFile,
                            std::optional<char> decimalMark = {}, bool cache = false);

} // namespace hl::tool
