// What export writes, worked out once from the data files of a folder: one sheet per source,
// its header and its rows of typed figures. The CSV folder and the workbooks are written
// from these sheets, so that every form holds the same figures.
#pragma once

#include "table/dates.h"
#include "table/problems.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hl::tool {

struct CellTerm {
    int column; // counted from 0 (A)
    int sign;   // +1 or -1
};

struct Figure {
    enum Kind {
        blank,  // a series that ended before this year
        year,   // value is the year
        date,   // day is the date
        amount, // value is in hundredths: cents, or hundredths of a kWh
        text,   // words holds it: the key's names and labels
    } kind = blank;
    std::int64_t value = 0;
    Date day{0, 0, 0};
    std::string words{};
    // An amount that a formula computes: the sum of these cells of its own row, each with its
    // sign; value is what the formula gives, stored beside it. Empty for a figure as written.
    std::vector<CellTerm> sumOf{};
};

struct Sheet {
    std::string name;                // "series", "balances-1991": the source without ".csv"
    std::vector<std::string> header; // "year", "inc_me", ... or "date", "husband", "wife"
    std::vector<std::vector<Figure>> rows;
    // A row above the header that says in words what each column is; none when empty.
    std::vector<std::string> above{};
};

// The rows a sheet has before its figures: the header, and the row above it when it has one.
[[nodiscard]] int headerRows(const Sheet& sheet);

// The formula of a figure in the given row of its sheet (counted from 1), in the workbook's
// own syntax, "of:=SUM([.B3:.F3])" or "SUM(B3:F3)": a sum of cells next to each other as a
// range, any other as the cells added and taken away one by one.
[[nodiscard]] std::string odsFormula(const Figure& figure, int row);
[[nodiscard]] std::string xlsxFormula(const Figure& figure, int row);

// What the pages call the series of a column code: the menu label of the first item it
// feeds ("Husband's income"), a consumption column by its item and unit.
[[nodiscard]] std::string seriesName(std::string_view code);

// The sheets of the data files present in dir: "series" when any series file is there,
// then "balances-YYYY" for each balance file, in year order. A data file that cannot be
// read, or is no regular file, is added to problems.
[[nodiscard]] std::vector<Sheet> readSheets(const std::string& dir, Problems& problems);

// The key a workbook holds beside the series sheet: for each of its columns, the code in the
// header, the page and the menu item it feeds, as the viewer's catalogue names them (a
// consumption column, which no menu names, by its item and its unit). Labels are written as
// the catalogue holds them, as the viewer draws them. None without a series sheet.
[[nodiscard]] std::optional<Sheet> keyOf(const std::vector<Sheet>& sheets);

// A figure as the CSV source writes it and a sheet shows it: "1966", "1991-01-01",
// "311.34", "-20.07", or nothing.
[[nodiscard]] std::string shownText(const Figure& figure);

// The longest text of each column, header included: how wide a workbook makes the column.
[[nodiscard]] std::vector<int> columnChars(const Sheet& sheet);

} // namespace hl::tool
