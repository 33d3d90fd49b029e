// The import command: every source of SRC is read into a table and checked before anything
// is written.
#include "commands/import.h"

#include "folder/folder.h"
#include "folder/recovery.h"
#include "readers/csv_sources.h"
#include "readers/sheets.h"
#include "readers/workbook.h"
#include "table/paths.h"
#include "table/shown_text.h"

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
        return readFolderSources(
            src, sources, problems, decimalMark,
            [&](Table& table, int source) { frameSource(table, source, problems); });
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

// The folder's source record of the workbook imported, as a file of the set: written with
// the data files and renamed with them, so that a record that cannot be made leaves the folder
// as it was. False, said in problems, when the workbook's path cannot be recorded.
bool addSourceRecord(const std::string& src, const std::string& dir, const SourceRecord& record,
                     std::vector<OutFile>& files, Problems& problems)
{
    char text[sourceRecordLimit];
    const std::size_t length = formatSourceRecord(record, text);
    if (length) {
        files.push_back({std::string(sourceRecordName), std::string(text, length)});
        return true;
    }
    problems.in(inFolder(dir, sourceRecordName),
                "cannot record the source " + src + ": " + std::strerror(EINVAL));
    return false;
}

// The data files the set took away, on one line after the count of those written.
void sayRemoved(const std::string& dir, const std::vector<std::string>& removed)
{
    std::string names;
    for (const std::string& name : removed)
        if (name != sourceRecordName) names += (names.empty() ? "" : ", ") + name;
    if (!names.empty())
        printShown(stdout, dir + ": removed, as the sources no longer make them: " + names);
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
              std::optional<char> decimalMark, bool cache)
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
    // A set that does not reach the disk names its boot: a crash of the machine makes it one
    // to import again, whatever its record says of the workbook.
    if (workbook && cache) (void)recordBoot(record);
    bool read = readSources(src, decimalMark, sources, problems);
    importSources(sources, reading, files, problems);
    if (read && !problems.any() && files.empty())
        problems.in(src, "no sources: series.csv or balances-1991.csv to balances-2001.csv");
    const std::size_t dataFiles = files.size();
    // The set is the folder's whole set: a data file the sources no longer make, and the
    // record of a workbook after an import from CSV sources, go with it.
    std::vector<std::string> removed;
    if (problems.any() || (workbook && !addSourceRecord(src, dir, record, files, problems)) ||
        !writeFolder(dir, "import", files, problems, SetWrite{true, !cache}, &removed)) {
        // The problems first, the notes after them: a refusal's first line is its reason.
        problems.print();
        problems.notes.print();
        return 2;
    }
    problems.notes.print();
    if (reading.rounded)
        printShown(stderr, src + ": " + count(reading.rounded, "amount") +
                               " with more than two decimals rounded to the cent");
    printShown(stdout, dir + ": " + std::to_string(dataFiles) + " data files written");
    sayRemoved(dir, removed);
    return 0;
}

} // namespace hl::tool
