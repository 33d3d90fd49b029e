// The data tool's round trip: data files exported as sources (a folder of CSV or a workbook),
// and the sources imported again.
#pragma once

#include "scratch.h"

namespace hl::fuzz {

// The forms export writes: a folder of CSV sources, or one ODS or XLSX workbook.
enum class Form { csv, ods, xlsx };

// Writes files (at least one) into a data folder, runs the export command on it to the form
// asked and imports every source it wrote; returns the data files that import made. Aborts
// when export refuses the folder or import refuses a source that export wrote.
[[nodiscard]] Files exportThenImport(const Files& files, Form form = Form::csv);

// Aborts naming the first file in which got differs from want.
void expectSame(const Files& want, const Files& got, const std::string& what);

} // namespace hl::fuzz
