// The household's sources by name: the series table and the balance table of each year, as a
// folder of CSV files names them (series.csv, balances-1991.csv) and a workbook its sheets
// (series, balances-1991), whatever form they were read from; the names people give them
// matched to the sources, and the key that export writes beside them.
#pragma once

#include "table/table.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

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

// The sheet of the workbook that export writes beside the sources, naming what each series
// column feeds; import passes over it.
[[nodiscard]] std::string keySheet();

// A name as people write it, made comparable with the sheet names: surrounding spaces
// dropped, letters in lower case, each run of ' ', '_' and '-' one '-', and a trailing
// ".csv" (as Gnumeric names the sheets it merges) left out. "Balances 1991",
// "balances_1991" and "balances-1991.csv" all give "balances-1991".
[[nodiscard]] std::string foldedName(std::string_view name);

// The source a folded name is: 0 the series, 1 + m the balances of year 1991 + m; none for
// any other name.
[[nodiscard]] std::optional<int> sourceOfName(std::string_view folded);

// The sheet name of source 0 (series) or 1 + m (the balances of 1991 + m).
[[nodiscard]] std::string sheetOfSource(int source);

// The source a folded name comes close to, as a typing slip or a word more or less makes it
// (within two letters of it, or of the name's end, or holding it whole): none for a name
// like no source's. A balances name
// comes close only through its year, written whole or by its last two digits.
[[nodiscard]] std::optional<int> closestSource(std::string_view folded);

// How many letters must be put in, taken out or changed to make a into b.
[[nodiscard]] int editDistance(std::string_view a, std::string_view b);

} // namespace hl::tool
