// The import benchmark. In one run it imports the sample household from its folder of CSV
// files and from its workbooks (sample/household.ods, and the same household as XLSX among
// the test fixtures), each import in a child process of its own, and shows the median and
// least wall-clock time of the rounds and the child's peak resident memory above that of a
// child that imports nothing; beside each workbook, its floor (import_floor.h) and the ratio of
// the two medians; the same for both workbooks with a sheet of a million cells beside the
// household's (extra_sheet.h). Two hostile workbooks that it makes itself (a zip bomb, and an
// entry of 63 MiB) show what a refusal costs. Then the tests' table of hostile inputs, each
// run once through the tool as a process (exec'd, its peak above the tool's answering --help),
// with the worst time and the worst peak of the table, the large workbook (a transactions
// sheet beside the household's, content.xml of 91 MB) among them. The data folders are
// written under TMPDIR (best in memory, /dev/shm).
//
//     import_bench SAMPLE [ROUNDS]      (default 21)
#include "commands/import.h"
#include "folder/folder.h"
#include "zip/zip_writer.h"

#include "support/hostile_files.h"

#include "extra_sheet.h"
#include "import_floor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Run {
    double ms = 0;   // wall-clock time of the child, fork to exit
    long peakKb = 0; // its peak resident memory
    int status = -1;
};

// The child's run once it has ended: its time since start, its peak memory, its exit status.
Run awaited(pid_t child, std::chrono::steady_clock::time_point start)
{
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    Run r;
    r.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    r.peakKb = usage.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs the floor of the workbook at src (import_floor.h) in a child process.
Run floorInChild(const std::string& src)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) ::_exit(bench::floorEvents(src) >= 0 ? 0 : 1);
    return awaited(child, start);
}

double median(std::vector<Run> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
    return runs[runs.size() / 2].ms;
}

// Runs the import of src into a fresh dir in a child process.
Run importInChild(const std::string& src, const fs::path& dir)
{
    fs::remove_all(dir);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
            ::_exit(3);
        ::_exit(src.empty() ? 0 : hl::tool::runImport(src, dir));
    }
    return awaited(child, start);
}

// An ODS file whose content.xml is the text given, deflated.
void makeOds(const fs::path& path, const std::string& content)
{
    static const std::string mime = "application/vnd.oasis.opendocument.spreadsheet";
    std::string archive, why;
    hl::tool::Problems problems;
    if (!hl::tool::zipArchive({{"mimetype", mime}, {"content.xml", content}}, archive, why) ||
        !hl::tool::writeWhole(path, archive, problems)) {
        std::fprintf(stderr, "import_bench: cannot write %s\n", path.c_str());
        std::exit(2);
    }
}

std::string randomLetters(std::size_t n)
{
    std::mt19937 random(1);
    std::string s(n, 'a');
    for (char& c : s) c = static_cast<char>('a' + random() % 16);
    return s;
}

// Runs the tool with args in a child process, its output thrown away. Its peak counts what
// it had of this process before its exec, as the --help baseline's does.
Run toolInChild(const std::vector<std::string>& args)
{
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(HL_DATA_TOOL)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
            ::_exit(3);
        ::execv(HL_DATA_TOOL, argv.data());
        ::_exit(127);
    }
    return awaited(child, start);
}

// The hostile table, each case run once (their folders change as the cases run).
void hostileTable(const fs::path& work, const std::string& sample)
{
    const fs::path root = work / "hostile";
    fs::create_directories(root);
    const auto made = std::chrono::steady_clock::now();
    const std::vector<hl::test::HostileCase> cases = hl::test::makeHostileFiles(root, sample);
    std::printf("hostile table: %zu cases, made in %.1f s\n", cases.size(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - made).count());
    ::malloc_trim(0); // what making them took goes back, so that the children start small
    const Run base = toolInChild({"--help"});
    double worstMs = 0;
    long worstKb = 0;
    std::string slowest, largest;
    for (const hl::test::HostileCase& c : cases) {
        const Run r = toolInChild(c.args);
        std::error_code unsized;
        const std::uintmax_t bytes =
            fs::is_regular_file(c.named) ? fs::file_size(c.named, unsized) : 0;
        std::printf("  %-34s exit %d  %8.2f ms  peak %7.2f MB above%s\n", c.name.c_str(), r.status,
                    r.ms, static_cast<double>(r.peakKb - base.peakKb) / 1024.0,
                    bytes ? ("  (" + std::to_string(bytes) + " bytes)").c_str() : "");
        if (r.ms > worstMs) worstMs = r.ms, slowest = c.name;
        if (r.peakKb > worstKb) worstKb = r.peakKb, largest = c.name;
    }
    std::printf("hostile table: worst time %.2f ms (%s), worst peak %.2f MB above the tool's "
                "%.2f MB (%s)\n",
                worstMs, slowest.c_str(), static_cast<double>(worstKb - base.peakKb) / 1024.0,
                static_cast<double>(base.peakKb) / 1024.0, largest.c_str());
}

void show(const char* what, std::vector<Run> runs, long baseKb)
{
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
    long peak = 0;
    for (const Run& r : runs) peak = std::max(peak, r.peakKb);
    std::printf("%-28s exit %d  median %8.2f ms  least %8.2f ms  peak %6.2f MB above\n", what,
                runs.front().status, runs[runs.size() / 2].ms, runs.front().ms,
                static_cast<double>(peak - baseKb) / 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: import_bench SAMPLE [ROUNDS]\n");
        return 2;
    }
    const std::string sample = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    const fs::path work =
        fs::temp_directory_path() / ("import-bench-" + std::to_string(::getpid()));
    fs::create_directories(work);
    makeOds(work / "bomb.ods", "<a>" + std::string(60 << 20, ' '));
    makeOds(work / "large.ods", "<a>" + randomLetters(63 << 20) + "</a>");
    const std::string xlsx = std::string(HL_WORKBOOKS) + "/household.xlsx";
    // Made in a child, so that this process, which every case's child is forked from, stays
    // as small as it was: a fork's own cost grows with it.
    const pid_t maker = ::fork();
    if (maker == 0) {
        bench::writeOdsWithExtraSheet(sample + "/household.ods", (work / "extra.ods").string());
        bench::writeXlsxWithExtraSheet(xlsx, (work / "extra.xlsx").string());
        ::_exit(0);
    }
    if (awaited(maker, std::chrono::steady_clock::now()).status != 0) return 2;
    const struct {
        const char* what;
        std::string src;
        bool floored; // timed beside its floor
    } cases[] = {{"nothing (the baseline)", "", false},
                 {"sample CSV folder", sample, false},
                 {"sample/household.ods", sample + "/household.ods", true},
                 {"household.xlsx (fixture)", xlsx, true},
                 {"ods, 1M-cell extra sheet", (work / "extra.ods").string(), true},
                 {"xlsx, 1M-cell extra sheet", (work / "extra.xlsx").string(), true},
                 {"zip bomb (refused)", (work / "bomb.ods").string(), false},
                 {"63 MiB entry (no sheets)", (work / "large.ods").string(), false}};
    std::vector<std::vector<Run>> runs(std::size(cases)), floors(std::size(cases));
    // Rounds of every case in turn, so that a slow moment of the machine hits them alike.
    for (int k = 0; k < rounds; ++k)
        for (std::size_t c = 0; c < std::size(cases); ++c) {
            runs[c].push_back(importInChild(cases[c].src, work / "data"));
            if (cases[c].floored) floors[c].push_back(floorInChild(cases[c].src));
        }
    long base = 0;
    for (const Run& r : runs[0]) base = std::max(base, r.peakKb);
    std::printf("import_bench: %d rounds, baseline peak %.2f MB\n", rounds,
                static_cast<double>(base) / 1024.0);
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        show(cases[c].what, runs[c], base);
        if (!cases[c].floored) continue;
        show("  its floor", floors[c], base);
        std::printf("  import / floor: %.2f\n", median(runs[c]) / median(floors[c]));
    }
    hostileTable(work, sample);
    fs::remove_all(work);
    return 0;
}
