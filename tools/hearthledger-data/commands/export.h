// export: the data files of a folder written back as the readable sources that import reads,
// so that import of an export gives the same bytes.
#pragma once

#include "readers/workbook.h"

#include <string>
#include <string_view>

namespace hl::tool {

// A target named *.ods or *.xlsx, in any letter case, is a workbook; any other a folder.
[[nodiscard]] WorkbookKind workbookTarget(std::string_view target);

// The command: 0 when the sources were written, 2 after any error (then SRC is as it was).
[[nodiscard]] int runExport(const std::string& dir, const std::string& src);

} // namespace hl::tool
