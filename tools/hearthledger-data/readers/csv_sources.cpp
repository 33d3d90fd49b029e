// A folder's CSV sources found by name and read, one table each.
#include "readers/csv_sources.h"

#include "readers/csv.h"
#include "table/paths.h"
#include "table/sources.h"

#include "data/catalogue.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace hl::tool {
namespace {

// The names in the folder, sorted; the reason when it cannot be listed (its permission).
std::vector<std::string> entries(const std::string& dir, int& err)
{
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) {
        err = errno;
        return names;
    }
    errno = 0;
    while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
    err = errno;
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// Whether the entry of a folder is there to be read: a link that leads nowhere is passed
// over, while one that cannot be followed (a loop of links, a folder on the way
// that may not be searched) is a source that cannot be read, and readCsv names it.
bool present(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// Whether the entry's name ends in the extension (".csv"), in any case.
bool endsIn(const std::string& entry, std::string_view extension)
{
    return entry.size() > extension.size() &&
           std::equal(
               extension.begin(), extension.end(), entry.end() - extension.size(),
               [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The folded name of a CSV file ("household-balances-1991" for "Household Balances
// 1991.CSV"), none for a name not ending in ".csv", ".tsv" or ".txt" (as spreadsheets save
// text cut by tabs, Excel's UTF-16 "Unicode text" among them).
std::optional<std::string> csvName(const std::string& entry)
{
    for (std::string_view extension : {".csv", ".tsv", ".txt"})
        if (endsIn(entry, extension))
            // A sheet named like a file (balances-1991.csv) is saved as balances-1991.csv.csv.
            return foldedName(entry.substr(0, entry.size() - extension.size()));
    return {};
}

// Whether the folded file name is the sheet's, alone or after the workbook's: NAME-SHEET.
bool namesSheet(const std::string& folded, const std::string& sheet)
{
    return folded == sheet || (folded.size() > sheet.size() + 1 && folded.ends_with(sheet) &&
                               folded[folded.size() - sheet.size() - 1] == '-');
}

// The table of the source from the one file in src that holds it; none when no file does, or
// when two do (a problem, naming them).
std::optional<Table> sourceTable(const std::string& src, const std::vector<std::string>& names,
                                 int source, std::optional<char> decimalMark,
                                 std::vector<bool>& taken, Problems& problems)
{
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::optional<std::string> folded = csvName(names[i]);
        if (folded && namesSheet(*folded, sheetOfSource(source)) &&
            present(inFolder(src, names[i]))) {
            paths.push_back(inFolder(src, names[i]));
            taken[i] = true;
        }
    }
    if (paths.empty()) return {};
    if (paths.size() == 1) return readCsv(paths[0], problems, decimalMark);
    std::string others;
    for (std::size_t i = 1; i < paths.size(); ++i) others += (i > 1 ? " and " : "") + paths[i];
    problems.in(paths[0], "and " + others + " are each the source " + sheetOfSource(source) +
                              ".csv: keep one");
    return {};
}

// The CSV files of src that are no source and no key, named in one line with the source
// each comes closest to, so that a near miss is not passed over unseen.
void nameLeftAlone(const std::string& src, const std::vector<std::string>& names,
                   const std::vector<bool>& taken, const Sources& sources, Problems& problems)
{
    constexpr int shown = 10;
    std::string list;
    int alone = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::optional<std::string> folded = csvName(names[i]);
        // A text file of another name is a note beside the sources, not a near miss.
        if (taken[i] || !folded || endsIn(names[i], ".txt") || namesSheet(*folded, keySheet()) ||
            !pathExists(inFolder(src, names[i])) || ++alone > shown)
            continue;
        list += (list.empty() ? "'" : ", '") + names[i] + "'";
        if (std::optional<int> near = closestSource(*folded)) {
            const bool held =
                *near == 0 ? sources.series.has_value() : sources.balances[*near - 1].has_value();
            list += " (closest to " + sheetOfSource(*near) + ".csv" +
                    (held ? ")" : ", which no file holds)");
        }
    }
    if (alone > shown) list += " and " + std::to_string(alone - shown) + " more";
    if (alone) problems.note(src + ": files left alone: " + list);
}

} // namespace

std::optional<std::string> folderOfCsvFile(const std::string& src)
{
    struct stat st {};
    if (::stat(src.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    const std::size_t slash = src.find_last_of('/');
    const std::string name = slash == std::string::npos ? src : src.substr(slash + 1);
    if (!csvName(name)) return {};
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : src.substr(0, slash);
}

bool readFolderSources(const std::string& src, Sources& sources, Problems& problems,
                       std::optional<char> decimalMark, const TableRead& read)
{
    struct stat st {};
    if (::stat(src.c_str(), &st) != 0 && errno != ENOENT) {
        problems.in(src, "cannot open: " + std::string(std::strerror(errno)));
        return false;
    }
    if (!isFolder(src)) {
        problems.in(src, "no such folder");
        return false;
    }
    const std::size_t before = problems.found();
    int err = 0;
    const std::vector<std::string> names = entries(src, err);
    if (err) {
        problems.in(src, "cannot read the folder: " + std::string(std::strerror(err)));
        return false;
    }
    std::vector<bool> taken(names.size());
    for (int source = 0; source <= balanceYears; ++source) {
        std::optional<Table>& table = source ? sources.balances[source - 1] : sources.series;
        table = sourceTable(src, names, source, decimalMark, taken, problems);
        if (table && read) read(*table, source);
    }
    nameLeftAlone(src, names, taken, sources, problems);
    return problems.found() == before;
}

} // namespace hl::tool
