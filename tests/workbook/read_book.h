// Workbooks read in the tests, and a table as short text for comparisons: one line per row, "7:
// A=d:1992-12-31 B=n:0.5" (a cell spanning columns shown in each), the cell's kind as a letter (t
// text, n number, d date, e error, f formula without value, b blank) and its value (a date as ISO).
#pragma once

#include "readers/workbook.h"
#include "table/table.h"

#include <gtest/gtest.h>

#include <string>

namespace wbtest {

inline std::string describe(const hl::tool::Table& table)
{
    std::string out;
    for (const hl::tool::TableRow& row : table.rows) {
        out += std::to_string(row.number) + ":";
        // A cell that spans columns (a repeated one, or blank columns before a cell) is shown
        // in each of them.
        for (const hl::tool::Cell& c : row.cells)
            for (int k = 0; k < c.span; ++k) {
                out += ' ';
                out += hl::tool::columnName(c.column + k);
                out += '=';
                out += "btndef"[c.kind];
                out += ':';
                out += c.kind == hl::tool::Cell::date ? hl::tool::isoDate(c.day) : c.value;
            }
        out += "\n";
    }
    return out;
}

// What reading a workbook gave: whether it was read, the tables, the refusals, and what it
// said on the error stream.
struct Read {
    bool ok = false;
    hl::tool::Sources sources;
    hl::tool::Problems problems;
    std::string err;
};

inline Read read(const std::string& path)
{
    Read r;
    testing::internal::CaptureStderr();
    r.ok = hl::tool::readWorkbook(path, r.sources, r.problems);
    r.err = testing::internal::GetCapturedStderr();
    return r;
}

} // namespace wbtest
