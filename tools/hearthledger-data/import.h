// import: the readable sources of a folder (series.csv, balances-YYYY.csv) made into the
// viewer's data files in another folder, all of them or, on any error, none.
#pragma once

#include "folder.h"
#include "problems.h"

#include <string>
#include <vector>

namespace hl::tool {

// The series files that series.csv at path makes, one per column, added to out.
void importSeries(const std::string& path, std::vector<OutFile>& out, Problems& problems);

// The balance file of year that the source at path makes, added to out.
void importBalances(const std::string& path, int year, std::vector<OutFile>& out,
                    Problems& problems);

// The source names: "series.csv" and "balances-1991.csv" to "balances-2001.csv", each the
// name of its sheet in a workbook ("series", "balances-1991") and ".csv".
[[nodiscard]] std::string seriesSheet();
[[nodiscard]] std::string balanceSheet(int year);
[[nodiscard]] std::string seriesSource();
[[nodiscard]] std::string balanceSource(int year);

// The command: 0 when every data file was written, 2 after any error (then DIR is as it was).
[[nodiscard]] int runImport(const std::string& src, const std::string& dir);

} // namespace hl::tool
