// The folder a workbook dropped on the window is imported into: the dropped workbook's own
// cache folder for a window on one of the viewer's own, the folder on screen for any other.
#pragma once

#include <string>

namespace hl::live {

// The folder for the workbook at the absolute path book, dropped on a window that shows the
// absolute folder shown, into folder: for a folder of the viewer's own cache (a workbook's
// own), the book's own cache folder, made when missing and opened into opened (checked, for
// the caller to enter and close), so that one workbook's drop never rewrites another's
// cache; for a folder of the household's own, shown itself, with opened -1. False as
// makeCacheFolder fails, with errno and refused as it sets them.
[[nodiscard]] bool folderForDrop(const std::string& shown, const std::string& book,
                                 std::string& folder, std::string& refused, int& opened);

} // namespace hl::live
