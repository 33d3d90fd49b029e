// Where a source's table stands in what was read: its header found below any title rows and
// right of any blank columns, the columns right of it and a closing total row left alone, so
// that the series and balances rules see the header as the first row and its first column
// as column A, whatever the form.
#pragma once

#include "table/problems.h"
#include "table/table.h"

#include <string>
#include <vector>

namespace hl::tool {

// Frames a series table: its header is the first row whose first cell that is not blank
// says "year" (letter case and surrounding spaces ignored). The header's series names are
// taken in the same way; the columns after the last that is a series name, or looks like one
// (a slip of two letters, or a name that begins with one), are left alone, named in a note.
// A table without such a header is left as it is, for the rules to refuse.
void frameSeries(Table& table, Problems& problems);

// Frames a balance table: its header is the first row whose first three cells from the
// first that is not blank say "date", "husband" and "wife" (case and spaces ignored); the
// columns after them are left alone, named in a note.
void frameBalances(Table& table, Problems& problems);

// A table framed once: framing it again does nothing.

} // namespace hl::tool
