// The sheets of a workbook as its readers meet them: which table a sheet fills (series,
// balances-1991 ... balances-2001, by their folded names: "Balances 1991" fills
// balances-1991), and the rows of that sheet kept within the bounds, blank rows and trailing blanks
// left out.
#pragma once

#include "table/problems.h"
#include "table/sources.h"
#include "table/table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hl::tool::bounds {

constexpr std::int64_t rows = 100000;    // the last row of a sheet that holds data
constexpr std::int64_t columns = 16384;  // the last column (XFD) a cell may be in
constexpr std::int64_t cells = 400000;   // the cells of all sheets read, kept at once
constexpr std::int64_t cellText = 32767; // the characters of one cell, or any text in a workbook
constexpr std::int64_t heldText = 8LL << 20; // the text of the cells of all sheets, kept at once

} // namespace hl::tool::bounds

namespace hl::tool {

struct WorkbookSheets {
    Sources* sources = nullptr;
    std::string path; // the workbook as the user named it
    // The sheets left alone, by their names, but the key: the first few, each cut to a length
    // no source name comes near, and how many there are in all.
    std::vector<std::string> others;
    std::int64_t othersCount = 0;
    std::int64_t cellsHeld = 0; // the cells of all tables so far
    std::int64_t textHeld = 0;  // the bytes of their text
    bool twice = false;         // a second sheet for a source was met, which ends the read

    // The table the sheet named name fills, made empty with the workbook's path and the
    // sheet's name; null for a sheet left alone (then named in others), or when a second
    // sheet fills the same table (said in problems, and twice set: the reader stops there).
    Table* begin(const std::string& name, Problems& problems);
    [[nodiscard]] bool anyKept() const;
};

// The decimal mark of the amounts a workbook's sheets hold as text ("1304,86" typed or
// pasted), decided over the whole workbook at path as a CSV file's are (readers/amount_text.h:
// decimalMarkOf), or as asked: set in every table. False, with the amount that leaves it
// unsettled or breaks it in problems, when the text amounts do not settle it.
[[nodiscard]] bool settleTextMark(const std::string& path, Sources& sources,
                                  std::optional<char> asked, Problems& problems);

// A name as a message quotes it, between single quotes: its first 40 characters, and "…"
// when more follow, with control bytes and bytes that are not UTF-8 escaped (shownText).
[[nodiscard]] std::string quotedName(const std::string& name);

// A repeat count as an attribute gives it: 1 when absent or no number, at most 2^40.
[[nodiscard]] std::int64_t repeatCount(const char* text);

struct SheetRows {
    WorkbookSheets* sheets = nullptr;
    Table* table = nullptr; // null while reading a sheet left alone: nothing is kept
    TableRow row;
    Problems* problems = nullptr;

    // Starts row number (counted from 1) of the table.
    void startRow(std::int64_t number);
    // Adds the cell at column (from 0), repeated in count columns: one cell with that span,
    // moved in. Blank cells are only counted. False when a bound breaks, said in problems at
    // the cell.
    [[nodiscard]] bool add(Cell cell, std::int64_t column, std::int64_t count);
    // Ends the row, repeated in count rows; kept when it holds a cell that is not blank.
    // False when a bound breaks.
    [[nodiscard]] bool endRow(std::int64_t count);

  private:
    std::int64_t number = 0; // of the row being read, which may lie past the bounds
    [[nodiscard]] bool refuse(std::int64_t column, const std::string& what);
};

} // namespace hl::tool
