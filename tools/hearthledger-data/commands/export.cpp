// The export command: the sheets of the data folder, worked out once, written as a folder of
// CSV sources or as one workbook file, by the target's name.
#include "commands/export.h"

#include "folder/folder.h"
#include "folder/recovery.h"
#include "readers/csv.h"
#include "readers/workbook.h"
#include "table/paths.h"
#include "table/shown_text.h"
#include "writers/export_sheets.h"
#include "writers/workbook_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace hl::tool {
namespace {

// Turns a data folder into sources that import can read. runExport recovers the folder, reads its
// sheets once, and picks the form from the target's name through workbookTarget. writeSources then
// makes one CSV text per sheet, or writeWorkbook packs the sheets into one archive. Both build
// their whole output in memory before handing it to the function that writes, and errors gather in
// one Problems list that runExport prints.
bool endsWith(std::string_view name, std::string_view suffix)
{
    return name.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(), [](char a, char b) {
               // Only the name's character is lowered, so suffix must be given in lower case:
               // "A.ODS" matches ".ods", but a suffix ".ODS" would match nothing. The cast keeps a
               // negative char out of tolower, which is undefined for it.
               return std::tolower(static_cast<unsigned char>(b)) == a;
           });
}

std::string csvText(const Sheet& sheet)
{
    std::string text = csvLine(sheet.header);
    std::vector<std::string> cells;
    for (const std::vector<Figure>& row : sheet.rows) {
        cells.clear();
        for (const Figure& f : row) cells.push_back(shownText(f));
        text += csvLine(cells);
    }
    return text;
}

bool writeSources(const std::string& src, const std::vector<Sheet>& sheets, Problems& problems)
{
    std::vector<OutFile> files;
    for (const Sheet& sheet : sheets) files.push_back({sheet.name + ".csv", csvText(sheet)});
    return writeFolder(src, "export", files, problems);
}

// The sheets and, after them, the key to the series sheet's columns.
bool writeWorkbook(const std::string& file, WorkbookKind kind, std::vector<Sheet>& sheets,
                   Problems& problems)
{
    // The key is added to the caller's own vector, so its size after this call is no longer the
    // number of household sheets.
    if (std::optional<Sheet> key = keyOf(sheets)) sheets.push_back(std::move(*key));
    std::string bytes, why;
    // Any kind but ods is packed as xlsx, so the caller must have ruled out none. A failure here
    // returns before writeWhole is called for the target.
    if (!zipArchive(kind == WorkbookKind::ods ? odsEntries(sheets) : xlsxEntries(sheets), bytes,
                    why)) {
        problems.in(file, "cannot make the workbook: " + why);
        return false;
    }
    return writeWhole(file, bytes, problems);
}

} // namespace

WorkbookKind workbookTarget(std::string_view target)
{
    return endsWith(target, ".ods")    ? WorkbookKind::ods
           : endsWith(target, ".xlsx") ? WorkbookKind::xlsx
                                       : WorkbookKind::none;
}

int runExport(const std::string& dir, const std::string& src)
{
    Problems problems;
    if (!isFolder(dir)) problems.in(dir, "no such folder");
    // Each step runs only while no problem is recorded, so a folder that does not exist is neither
    // recovered nor read, and its message is printed at the common exit below.
    if (!problems.any() && !recoverFolder(dir, problems)) {
        problems.print();
        return 2;
    }
    std::vector<Sheet> sheets;
    if (!problems.any()) sheets = readSheets(dir, problems);
    if (!problems.any() && sheets.empty()) problems.in(dir, "no data files");
    WorkbookKind kind = workbookTarget(src);
    // The household's sheets, which the message counts; a workbook holds the key after them.
    const std::size_t sources = sheets.size();
    // The && keeps both writers from being called once a problem is known.
    bool written = !problems.any() &&
                   (kind == WorkbookKind::none ? writeSources(src, sheets, problems)
                                               : writeWorkbook(src, kind, sheets, problems));
    if (!written) {
        problems.print();
        return 2;
    }
    if (kind == WorkbookKind::none)
        printShown(stdout, src + ": " + std::to_string(sources) + " sources written");
    else
        printShown(stdout, src + ": " + std::to_string(sources) + " sheets written");
    return 0;
}

} // namespace hl::tool
