// A folder's CSV sources found by name and read, one table each.
#include "readers/csv_sources.h"

#include "readers/csv.h"
#include "table/paths.h"
#include "table/sources.h"

#include "data/catalogue.h"

#include <algorithm>
#include <dirent.h>
#include <vector>

namespace hl::tool {
namespace {

std::vector<std::string> entries(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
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
                                 const std::string& source, Problems& problems)
{
    std::vector<std::string> paths;
    for (const std::string& n : names)
        if (namesSource(n, source) && pathExists(inFolder(src, n)))
            paths.push_back(inFolder(src, n));
    if (paths.empty()) return {};
    if (paths.size() == 1) return readCsv(paths[0], problems);
    std::string others;
    for (std::size_t i = 1; i < paths.size(); ++i) others += (i > 1 ? " and " : "") + paths[i];
    problems.in(paths[0], "and " + others + " are each the source " + source + ": keep one");
    return {};
}

} // namespace

bool readFolderSources(const std::string& src, Sources& sources, Problems& problems)
{
    if (!isFolder(src)) {
        problems.in(src, "no such folder");
        return false;
    }
    std::size_t before = problems.lines.size();
    const std::vector<std::string> names = entries(src);
    sources.series = sourceTable(src, names, seriesSource(), problems);
    for (int m = 0; m < balanceYears; ++m)
        sources.balances[m] =
            sourceTable(src, names, balanceSource(balanceFirstYear + m), problems);
    return problems.lines.size() == before;
}

} // namespace hl::tool
