// import: the household's sources made into the viewer's data files in a folder, all of them
// or, on any error, none. The sources are read into tables first (csv_sources.h for a folder
// of CSV files); the series and balances rules then check the tables, whatever their form.
#pragma once

#include "folder/folder.h"
#include "readers/workbook.h"
#include "table/problems.h"
#include "table/table.h"

#include <string>
#include <vector>

namespace hl::tool {

// How dates written D/M/Y or M/D/Y are told apart: by each file's own dates, or as asked.
enum class DateOrder { fromFile, dmy, mdy };

// What the rules share over one import: the date order asked for, and a count of the amounts
// that had more than two decimals and were rounded to the cent.
struct Reading {
    DateOrder dates = DateOrder::fromFile;
    int rounded = 0;
};

// The series files that the series table makes, one per column, added to out.
void importSeries(const Table& table, Reading& reading, std::vector<OutFile>& out,
                  Problems& problems);

// The balance file of year that the table makes, added to out.
void importBalances(const Table& table, int year, Reading& reading, std::vector<OutFile>& out,
                    Problems& problems);

// Every data file the sources make, added to out.
void importSources(const Sources& sources, Reading& reading, std::vector<OutFile>& out,
                   Problems& problems);

// The source names: "series.csv" and "balances-1991.csv" to "balances-2001.csv", each the
// name of its sheet in a workbook ("series", "balances-1991") and ".csv".
[[nodiscard]] std::string seriesSheet();
[[nodiscard]] std::string balanceSheet(int year);
[[nodiscard]] std::string seriesSource();
[[nodiscard]] std::string balanceSource(int year);

// The command: 0 when every data file was written, 2 after any error (then DIR is as it was).
[[nodiscard]] int runImport(const std::string& src, const std::string& dir,
                            DateOrder dates = DateOrder::fromFile);

} // namespace hl::tool
