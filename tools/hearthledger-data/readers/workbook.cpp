// A workbook's reading: the file opened within the bounds, its kind by the rule both programs
// share, the sheets read by the reader of its kind, and the sheets left alone named once.
#include "readers/workbook.h"

#include "readers/ods_reader.h"
#include "readers/sheets.h"
#include "readers/xlsx_reader.h"

namespace hl::tool {
namespace {

bool holds(const Sources& sources, int source)
{
    return source == 0 ? sources.series.has_value() : sources.balances[source - 1].has_value();
}

// The sheets left alone, each quoted, and beside one that comes close to a source that
// source, so that a near miss is not passed over unseen: "'Notes', 'Balance 1991' (closest
// to balances-1991, which no sheet holds)".
std::string leftAlone(const std::vector<std::string>& names, const Sources& sources)
{
    std::string list;
    for (const std::string& n : names) {
        list += (list.empty() ? "" : ", ") + quotedName(n);
        if (std::optional<int> near = closestSource(foldedName(n)))
            list += " (closest to " + sheetOfSource(*near) +
                    (holds(sources, *near) ? ")" : ", which no sheet holds)");
    }
    return list;
}

} // namespace

WorkbookKind workbookKind(const std::string& path) { return hl::workbookKind(path.c_str()); }

bool readWorkbook(const std::string& path, Sources& sources, Problems& problems)
{
    SourceProblems of(problems, path);
    const std::size_t before = problems.found();
    Archive archive;
    const bool flat = isFlatOds(path.c_str());
    if (!flat && !openArchive(path, archive, problems)) return false;
    std::string part;
    const WorkbookKind found = hl::workbookKind(path.c_str(), part);
    if (found == WorkbookKind::none) {
        problems.in(path, "not an ODS or XLSX workbook: the zip holds no spreadsheet's "
                          "mimetype nor an XLSX workbook part");
        return false;
    }
    sources = Sources{};
    WorkbookSheets sheets;
    sheets.sources = &sources;
    sheets.path = path;
    const bool read = flat                         ? readFlatOds(path, sheets, problems)
                      : found == WorkbookKind::ods ? readOds(archive, sheets, problems)
                                                   : readXlsx(archive, part, sheets, problems);
    if (!sheets.others.empty()) {
        const std::int64_t more =
            sheets.othersCount - static_cast<std::int64_t>(sheets.others.size());
        problems.note(path + ": sheets left alone: " + leftAlone(sheets.others, sources) +
                      (more > 0 ? " and " + std::to_string(more) + " more" : ""));
    }
    if (!read && problems.found() == before) problems.in(path, "cannot be read");
    if (read && !sheets.anyKept())
        problems.in(path, "no sheet named series or balances-1991 to balances-2001");
    // A workbook refused is refused whole: the rules see none of the rows read before.
    if (problems.found() != before) sources = Sources{};
    return problems.found() == before;
}

} // namespace hl::tool
