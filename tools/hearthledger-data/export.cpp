// The export command. Data files are read as the viewer reads them: the first 35 values of a
// series file, the records of a balance file up to the days of its year. A short series
// file gives a column that ends early; a balance file gives one row per day it holds.
#include "export.h"

#include "csv.h"
#include "dates.h"
#include "decimal.h"
#include "folder.h"
#include "import.h"
#include "recovery.h"

#include "data/catalogue.h"
#include "data/reader.h"

#include <cstdio>

namespace hl::tool {
namespace {

struct Column {
    std::string name; // "inc_me"
    std::vector<std::int32_t> values;
};

// The data file at path, or nothing when it is missing; an unreadable one, or one that is no
// regular file, is a problem.
std::optional<Held> present(const std::string& path, int limit, Problems& problems)
{
    Held held = readData(path, limit);
    if (held.state == Held::unreadable) problems.in(path, "cannot read: " + held.why);
    if (held.state == Held::notRegular) problems.in(path, "cannot read: not a regular file");
    if (held.state != Held::read) return {};
    return held;
}

std::string seriesText(const std::vector<Column>& cols)
{
    std::vector<std::string> cells{"year"};
    for (const Column& c : cols) cells.push_back(c.name);
    std::string text = csvLine(cells);
    for (int i = 0; i < seriesLength; ++i) {
        cells = {std::to_string(seriesFirstYear + i)};
        for (const Column& c : cols)
            cells.push_back(i < static_cast<int>(c.values.size()) ? formatAmount(c.values[i]) : "");
        text += csvLine(cells);
    }
    return text;
}

void exportSeries(const std::string& dir, std::vector<OutFile>& out, Problems& problems)
{
    std::vector<Column> cols;
    for (std::string_view file : seriesFiles()) {
        std::optional<Held> held = present(inFolder(dir, file), seriesLength, problems);
        std::string_view name = file.substr(0, file.size() - 4); // without ".dat"
        if (held) cols.push_back({std::string(name), std::move(held->values)});
    }
    if (!cols.empty()) out.push_back({seriesSource(), seriesText(cols)});
}

void exportBalances(const std::string& dir, int year, std::vector<OutFile>& out, Problems& problems)
{
    std::string path = inFolder(dir, balanceFile(year - balanceFirstYear));
    std::optional<Held> held = present(path, 2 * daysInYear(year), problems);
    if (!held) return;
    std::string text = csvLine({"date", "husband", "wife"});
    for (std::size_t k = 0; k + 1 < held->values.size(); k += 2)
        text += csvLine({isoDate(dateOfDay(year, static_cast<int>(k / 2))),
                         formatAmount(held->values[k]), formatAmount(held->values[k + 1])});
    out.push_back({balanceSource(year), text});
}

} // namespace

int runExport(const std::string& dir, const std::string& src)
{
    Problems problems;
    if (!isFolder(dir)) problems.in(dir, "no such folder");
    if (!problems.any() && !recoverFolder(dir, problems)) {
        problems.print();
        return 2;
    }
    std::vector<OutFile> files;
    if (!problems.any()) exportSeries(dir, files, problems);
    for (int m = 0; m < balanceYears && isFolder(dir); ++m)
        exportBalances(dir, balanceFirstYear + m, files, problems);
    if (!problems.any() && files.empty()) problems.in(dir, "no data files");
    if (problems.any() || !writeFolder(src, "export", files, problems)) {
        problems.print();
        return 2;
    }
    std::printf("%s: %zu sources written\n", src.c_str(), files.size());
    return 0;
}

} // namespace hl::tool
