// report: the table of figures of one page and item, of every item of a page, or of every page
// and item, as the viewer's copy gives them.
#pragma once

#include <string_view>

namespace hl::tool {

extern const std::string_view reportHelp;

// The command, from its arguments after "report": 0 when the tables are written, 2 for a
// wrong call (the help on the error stream), a page or item that does not exist, or a DIR
// that is no folder.
[[nodiscard]] int runReport(int argc, char** argv);

} // namespace hl::tool
