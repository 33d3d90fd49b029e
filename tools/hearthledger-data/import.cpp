// The import command: every source of SRC is read and checked before anything is written.
#include "import.h"

#include "recovery.h"

#include "data/catalogue.h"

#include <cstdio>

namespace hl::tool {

// Builds the data files of a folder in memory from its source tables, then writes them as one set.
// The name functions fix which sources are looked for, and a missing one is skipped. The target
// folder is put right first, and problems gather across all the sources, so one run reports the
// errors of several.
std::string seriesSheet() { return "series"; }
std::string balanceSheet(int year) { return "balances-" + std::to_string(year); }
std::string seriesSource() { return seriesSheet() + ".csv"; }
std::string balanceSource(int year) { return balanceSheet(year) + ".csv"; }

int runImport(const std::string& src, const std::string& dir)
{
    Problems problems;
    if (!recoverFolder(dir, problems)) {
        problems.print();
        return 2;
    }
    if (!isFolder(src)) {
        problems.in(src, "no such folder");
        problems.print();
        return 2;
    }
    std::vector<OutFile> files;
    std::string series = inFolder(src, seriesSource());
    if (exists(series)) importSeries(series, files, problems);
    for (int m = 0; m < balanceYears; ++m) {
        std::string path = inFolder(src, balanceSource(balanceFirstYear + m));
        if (exists(path)) importBalances(path, balanceFirstYear + m, files, problems);
    }
    if (!problems.any() && files.empty())
        problems.in(src, "no sources: series.csv or balances-1991.csv to balances-2001.csv");
    // The order of the test matters: writeFolder runs only when no source had a problem, and its
    // own failure is printed here too.
    if (problems.any() || !writeFolder(dir, "import", files, problems)) {
        problems.print();
        return 2;
    }
    std::printf("%s: %zu data files written\n", dir.c_str(), files.size());
    return 0;
}

} // namespace hl::tool
