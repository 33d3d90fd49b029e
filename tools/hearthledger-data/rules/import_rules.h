// The series and balances rules: the tables of the sources checked, whatever form they came
// in, and made into the viewer's data files. Every error of every table is listed.
#pragma once

#include "table/paths.h"
#include "table/problems.h"
#include "table/sources.h"
#include "table/table.h"

#include <optional>
#include <vector>

namespace hl::tool {

// How dates written D/M/Y or M/D/Y are told apart: by each file's own dates, or as asked.
enum class DateOrder { fromFile, dmy, mdy };

// What the rules share over one import: the date order and the decimal mark asked for, and a
// count of the amounts that had more than two decimals and were rounded to the cent. What was
// left alone (columns beside a table, its total rows) is said in the problems' notes.
struct Reading {
    DateOrder dates = DateOrder::fromFile;
    int rounded = 0;
    std::optional<char> decimalMark; // of amounts written as text; empty: each file's decide
};

// The series files that the series table makes, one per column, added to out.
void importSeries(const Table& table, Reading& reading, std::vector<OutFile>& out,
                  Problems& problems);

// The balance file of year that the table makes, added to out.
void importBalances(const Table& table, int year, Reading& reading, std::vector<OutFile>& out,
                    Problems& problems);

// Frames the table of source (0 the series, 1 + m the balances of 1991 + m), as soon as it
// is read: the rows it leaves alone are not held longer. Its notes and problems are of its file.
void frameSource(Table& table, int source, Problems& problems);

// Every data file the sources make, added to out. Each table is framed first: its header
// found wherever it stands, the columns beside it and its total row left alone.
void importSources(Sources& sources, Reading& reading, std::vector<OutFile>& out,
                   Problems& problems);

} // namespace hl::tool
