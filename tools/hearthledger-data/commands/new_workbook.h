// new: an empty household workbook, ready to be filled in a spreadsheet and imported.
#pragma once

#include <string>

namespace hl::tool {

// The command: 0 when the workbook was written, 2 when it was not (a file at the name is
// never replaced). The name must end in .ods or .xlsx.
[[nodiscard]] int runNewWorkbook(const std::string& file);

} // namespace hl::tool
