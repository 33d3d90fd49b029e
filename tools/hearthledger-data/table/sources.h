// The household's sources by name: the series table and the balance table of each year, as a
// folder of CSV files names them (series.csv, balances-1991.csv) and a workbook its sheets
// (series, balances-1991), whatever form they were read from.
#pragma once

#include "table/table.h"

#include <array>
#include <optional>
#include <string>

namespace hl::tool {

// The sources a SRC holds, whatever its form: the series table and the balance table of
// each year 1991 to 2001 it has.
struct Sources {
    std::optional<Table> series;
    std::array<std::optional<Table>, 11> balances; // index 0 is 1991
};

// The source names: "series.csv" and "balances-1991.csv" to "balances-2001.csv", each the
// name of its sheet in a workbook ("series", "balances-1991") and ".csv".
[[nodiscard]] std::string seriesSheet();
[[nodiscard]] std::string balanceSheet(int year);
[[nodiscard]] std::string seriesSource();
[[nodiscard]] std::string balanceSource(int year);

} // namespace hl::tool
