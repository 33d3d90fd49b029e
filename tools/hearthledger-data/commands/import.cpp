// The import command: every source of SRC is read into a table and checked before anything
// is written.
#include "commands/import.h"

#include "folder/folder.h"
#include "folder/recovery.h"
#include "readers/csv_sources.h"
#include "readers/sheets.h"
#include "readers/workbook.h"
#include "table/paths.h"

#include "data/source_record.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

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
    return readWorkbook(src, sources, problems) &&
           settleTextMark(src, sources, decimalMark, problems);
}

// The workbook as it is before it is read, for the folder's source record: a save during the
// import then shows as a change since it. Nothing for a folder of CSV sources, or a workbook
// whose path cannot be recorded (that is said when the record is written).
bool describeWorkbook(const std::string& src, SourceRecord& record)
{
    char absolute[PATH_MAX];
    return !isFolder(src) && ::realpath(src.c_str(), absolute) && describeSource(absolute, record);
}

// The folder's source record, once the set is in place and while the folder is still held:
// the workbook imported, or none after an import from CSV sources.
bool recordSource(const std::string& src, const std::string& dir, const SourceRecord* record,
                  Problems& problems)
{
    const std::string path = inFolder(dir, sourceRecordName);
    if (record ? writeSourceRecord(dir.c_str(), *record)
               : ::unlink(path.c_str()) == 0 || errno == ENOENT)
        return true;
    problems.in(path, std::string(record ? "cannot record the source " + src + ": "
                                         : "cannot remove the old source: ") +
                          std::strerror(errno));
    return false;
}

// A path as a shell takes it: as it is when it holds nothing the shell would read otherwise,
// else in single quotes (a quote inside as '\'').
std::string shellWord(const std::string& path)
{
    if (!path.empty() &&
        path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                               "0123456789_./-+,:@%") == std::string::npos)
        return path;
    std::string out = "'";
    for (char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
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
    SourceRecord record;
    if (std::optional<std::string> folder = folderOfCsvFile(src)) {
        problems.in(src, "one CSV file, where import reads the folder that holds a household's "
                         "CSV files: run hearthledger-data import " +
                             shellWord(*folder) + " " + shellWord(dir));
        problems.print();
        return 2;
    }
    const bool workbook = describeWorkbook(src, record);
    bool read = readSources(src, decimalMark, sources, problems);
    importSources(sources, reading, files, problems);
    for (const std::string& note : reading.notes) std::fprintf(stderr, "%s\n", note.c_str());
    if (read && !problems.any() && files.empty())
        problems.in(src, "no sources: series.csv or balances-1991.csv to balances-2001.csv");
    if (problems.any() || !writeFolder(dir, "import", files, problems) ||
        !recordSource(src, dir, workbook ? &record : nullptr, problems)) {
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
