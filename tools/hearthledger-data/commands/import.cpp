// The import command: every source of SRC is read into a table and checked before anything
// is written.
#include "commands/import.h"

#include "folder/folder.h"
#include "folder/recovery.h"
#include "readers/csv_sources.h"
#include "readers/workbook.h"
#include "table/paths.h"

#include <cstdio>

namespace hl::tool {
namespace {

// The sources SRC holds, in whatever form it is: a folder of CSV files, or a workbook. Any
// other file is read as a workbook too, which names what it is instead.
// The decimal mark asked for is that of a workbook's amounts written as text as well.
bool readSources(const std::string& src, std::optional<char> decimalMark, Sources& sources,
                 Problems& problems)
{
    if (isFolder(src) || !pathExists(src))
        return readFolderSources(src, sources, problems, decimalMark);
    const bool read = readWorkbook(src, sources, problems);
    if (decimalMark) {
        if (sources.series) sources.series->decimalMark = *decimalMark;
        for (std::optional<Table>& b : sources.balances)
            if (b) b->decimalMark = *decimalMark;
    }
    return read;
}

} // namespace

int runImport(const std::string& src, const std::string& dir, DateOrder dates,
              std::optional<char> decimalMark)
{
    Problems problems;
    if (!recoverFolder(dir, problems)) {
        problems.print();
        return 2;
    }
    Sources sources;
    Reading reading{dates, 0, decimalMark};
    std::vector<OutFile> files;
    // The sources that could be read are checked even when another could not, so that every
    // error of every source is listed at once.
    bool read = readSources(src, decimalMark, sources, problems);
    importSources(sources, reading, files, problems);
    for (const std::string& note : reading.notes) std::fprintf(stderr, "%s\n", note.c_str());
    if (read && !problems.any() && files.empty())
        problems.in(src, "no sources: series.csv or balances-1991.csv to balances-2001.csv");
    if (problems.any() || !writeFolder(dir, "import", files, problems)) {
        problems.print();
        return 2;
    }
    if (reading.rounded)
        std::fprintf(stderr, "%s: %s with more than two decimals rounded to the cent\n",
                     src.c_str(), count(reading.rounded, "amount").c_str());
    std::printf("%s: %zu data files written\n", dir.c_str(), files.size());
    return 0;
}

} // namespace hl::tool
