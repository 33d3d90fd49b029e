// A source as one table of typed cells, whatever form it came in: a CSV file, or a sheet of
// an ODS or XLSX workbook. Each reader fills a table; the series and balances rules check it
// and know nothing of the form. Every cell knows its place, for the messages.
#pragma once

#include "table/dates.h"

#include <optional>
#include <string>
#include <vector>

namespace hl::tool {

struct Cell {
    enum Kind {
        blank,   // nothing in it
        text,    // a string, value as written
        number,  // a number or currency cell: value is its stored decimal text ("311.34",
                 // "1234.5", "-2.0000000000000001E-2"), never the text it is shown as
        date,    // a date cell: day holds it
        error,   // an error value (#DIV/0!, ...): value is what the sheet shows
        noValue, // a formula whose value was never stored
    } kind = blank;
    std::string value;
    Date day{0, 0, 0};
    int column = 0; // counted from 0 (A)
    // The columns it stands for, from column on: a sheet's repeated cell is one cell with a
    // count, never copies of it.
    int span = 1;
};

struct TableRow {
    int number = 0;          // the line of a CSV file, or the row of a sheet, counted from 1
    std::vector<Cell> cells; // in column order; blank cells may be left out
};

struct Table {
    std::string file;           // the source's path, as the user named it
    std::string sheet;          // the sheet's name in a workbook; empty for CSV
    std::vector<TableRow> rows; // blank rows left out
    // True when each row holds every cell its source wrote, blank ones too (the fields of a
    // CSV line): a row with fewer cells than the header then lacks some, which is an error.
    // False for a sheet, whose missing cells are blank.
    bool countedCells = false;
    char decimalMark = '.'; // of amounts written as text: ',' in a CSV file not cut by commas
    // What a CSV file's cells are cut by (',', ';', '\t' or '|'), for the messages to speak
    // of the file as it is written; 0 for a sheet, and for a file whose lines hold none.
    char separator = 0;
    // The column of the source that the table's column A stands in, where the header was
    // found right of blank columns: the places of the messages count from it.
    int firstColumn = 0;
    // True once cut to its header (rules/table_frame.h), which is done once.
    bool framed = false;
};

// Makes cell the date cell of a date value that a workbook writes as ISO text
// ("1991-03-04", "1991-03-04T12:00:00"; the time of day is dropped): the value is kept as
// it is, and a value that is no day that exists stays text, for the rules to refuse.
void setIsoDate(Cell& cell, std::string value);

// Where a cell or row is, for "PLACE: what is wrong": "FILE:LINE" for CSV, "FILE:SHEET!B12"
// for a sheet (a row alone, "FILE:SHEET!12").
[[nodiscard]] std::string placeOf(const Table& table, const TableRow& row, int column);
[[nodiscard]] std::string placeOf(const Table& table, const TableRow& row);

// The letters of a column counted from 0, as spreadsheets name their columns: "A", "Z",
// "AA", "XFD".
[[nodiscard]] std::string columnName(int column);

// A blank cell, or a text cell holding nothing.
[[nodiscard]] bool isBlank(const Cell& cell);

// The cell of the row in the column (the one whose span covers it), or a blank one when the
// row has none there.
[[nodiscard]] const Cell& cellAt(const TableRow& row, int column);

// The columns the row reaches: one past the span of its last cell that is not blank, 0 for
// none.
[[nodiscard]] int reach(const TableRow& row);

// Whether the row fits a table of width columns: no cell that is not blank past them, and,
// when the table counts its cells, none of them missing. Empty when it fits; otherwise the
// number of cells the message names for the row: the more of the cells it has when fewer
// than width, and the columns it reaches.
[[nodiscard]] std::optional<int> cellsOffWidth(const Table& table, const TableRow& row, int width);

} // namespace hl::tool
