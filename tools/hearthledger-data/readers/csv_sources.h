// The sources of a folder of CSV files: which file holds which source, each read into a table.
#pragma once

#include "table/problems.h"
#include "table/sources.h"

#include <functional>
#include <optional>
#include <string>

namespace hl::tool {

// Reads the sources the folder src holds into sources. A source is the CSV file of its plain
// name (series.csv, balances-1991.csv, ...; or named .tsv or .txt in place of .csv) or, as a
// spreadsheet saves each sheet of a workbook NAME, NAME-series.csv, NAME-balances-1991.csv, ...;
// names are compared folded
// ("Balances 1991.CSV" is balances-1991.csv), and two files for one source are refused. The
// other CSV files but the key (key.csv, NAME-key.csv) are named in one note (but other .txt
// files, which are notes as often as not). Each table read is given to read (its source: 0 the
// series, 1 + m the balances of 1991 + m) before the next file is read, so that what it leaves
// alone is not held while the others are read. False, with what is wrong in problems, when src
// is no folder, cannot be listed (named with the reason) or a source cannot be read; the sources
// that could be read are in sources all the same. decimalMark, when given, is the decimal mark
// of every file's amounts (import --decimal).
using TableRead = std::function<void(Table& table, int source)>;

// The folder that holds src, when src is one CSV file (a regular file named .csv, .tsv or
// .txt), which import takes only as one of its folder's; nothing otherwise.
[[nodiscard]] std::optional<std::string> folderOfCsvFile(const std::string& src);

[[nodiscard]] bool readFolderSources(const std::string& src, Sources& sources, Problems& problems,
                                     std::optional<char> decimalMark = {},
                                     const TableRead& read = {});

} // namespace hl::tool
