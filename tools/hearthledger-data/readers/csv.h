// Reading a CSV source into a table of text cells, the way a spreadsheet saves one: cells cut
// by the separator of the first row that has one (a comma, a semicolon, a tab or '|'), double
// quotes around a cell that needs them ("" inside stands for one quote), Excel's ="..." around
// a cell kept as text, LF, CRLF or CR line ends (mixed too), an optional UTF-8 byte order mark.
// Blank lines, and lines of empty cells only, are left out.
#pragma once

#include "table/problems.h"
#include "table/table.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace hl::tool {

constexpr std::size_t csvLimit = 1 << 20; // the largest CSV source read, in bytes
// The cells of one line (the header's columns too), and of a whole file: a household's
// series has some forty columns and fewer than two thousand cells.
constexpr std::size_t csvLineCells = 16384;
constexpr std::size_t csvFileCells = 50000;

// The table of the file at path, or nothing with what is wrong in problems: a file that
// cannot be opened or read, that is no regular file (never read, so a FIFO cannot block),
// larger than csvLimit (reading stops there), in no encoding it can be read in, holding a
// line whose quote is not closed, or more cells than a line or a file may hold (reading stops
// at the first line past a bound). A file read as Windows-1252 is said so on the error stream.
// The decimal mark of its amounts is decimalMark when given, else the one its amounts read
// with (readers/amount_text.h: decimalMarkOf); amounts that contradict each other are a
// problem, and the table is still given, read with the mark of the first, for the rules to
// list what fails.
[[nodiscard]] std::optional<Table> readCsv(const std::string& path, Problems& problems,
                                           std::optional<char> decimalMark = {});

// One row as text: cells joined by commas, ended by a line feed. Cells hold no comma,
// quote or line end (names, dates and amounts only), so they are written unquoted.
[[nodiscard]] std::string csvLine(const std::vector<std::string>& cells);

} // namespace hl::tool
