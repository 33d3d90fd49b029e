// A folder's CSV sources found by name and read, one table each.
#include "readers/csv_sources.h"

#include "readers/csv.h"
#include "table/paths.h"
#include "table/sources.h"

#include "data/catalogue.h"

#include <algorithm>
#include <cerrno>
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
// over as before, while one that cannot be followed (a loop of links, a folder on the way
// that may not be searched) is a source that cannot be read, and readCsv names it.
bool present(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

bool namesSource(const std::string& entry, const std::string& source)
{
    const std::string tail = "-" + source;
    return entry == source || (entry.size() > tail.size() &&
                               entry.compare(entry.size() - tail.size(), tail.size(), tail) == 0);
}

// The table of the source from the one file in src that holds it; none when no file does, or
// when two do (a problem, naming them).
std::optional<Table> sourceTable(const std::string& src, const std::vector<std::string>& names,
                                 const std::string& source, std::optional<char> decimalMark,
                                 Problems& problems)
{
    std::vector<std::string> paths;
    for (const std::string& n : names)
        if (namesSource(n, source) && present(inFolder(src, n))) paths.push_back(inFolder(src, n));
    if (paths.empty()) return {};
    if (paths.size() == 1) return readCsv(paths[0], problems, decimalMark);
    std::string others;
    for (std::size_t i = 1; i < paths.size(); ++i) others += (i > 1 ? " and " : "") + paths[i];
    problems.in(paths[0], "and " + others + " are each the source " + source + ": keep one");
    return {};
}

} // namespace

bool readFolderSources(const std::string& src, Sources& sources, Problems& problems,
                       std::optional<char> decimalMark)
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
    sources.series = sourceTable(src, names, seriesSource(), decimalMark, problems);
    for (int m = 0; m < balanceYears; ++m)
        sources.balances[m] =
            sourceTable(src, names, balanceSource(balanceFirstYear + m), decimalMark, problems);
    return problems.found() == before;
}

} // namespace hl::tool
