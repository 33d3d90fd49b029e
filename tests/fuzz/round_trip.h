// The data tool's round trip: data files exported as sources, and the sources imported again.
#pragma once

#include "scratch.h"

namespace hl::fuzz {

// Writes files (at least one) into a data folder, runs the export command on it and imports
// every source it wrote; returns the data files that import made. Aborts when export
// refuses the folder or import refuses a source that export wrote.
[[nodiscard]] Files exportThenImport(const Files& files);

// Aborts naming the first file in which got differs from want.
void expectSame(const Files& want, const Files& got, const std::string& what);

} // namespace hl::fuzz
