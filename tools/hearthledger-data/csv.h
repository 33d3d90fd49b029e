// Reading a CSV source into rows of cells, the way a spreadsheet saves one: commas between
// cells, double quotes around a cell that needs them ("" inside stands for one quote),
// LF or CRLF line ends, an optional UTF-8 byte order mark. Blank lines are skipped.
#pragma once

#include "problems.h"

#include <string>
#include <vector>

namespace hl::tool {

struct Row {
    int line; // counted from 1, as an editor shows it
    std::vector<std::string> cells;
};

// The rows of the file at path. A file that cannot be read, or a cell whose quote is not
// closed on its line, is added to problems; the rows of the other lines are still given.
[[nodiscard]] std::vector<Row> readCsv(const std::string& path, Problems& problems);

// One row as text: cells joined by commas, ended by a line feed. Cells hold no comma,
// quote or line end (names, dates and amounts only), so they are written unquoted.
[[nodiscard]] std::string csvLine(const std::vector<std::string>& cells);

} // namespace hl::tool
