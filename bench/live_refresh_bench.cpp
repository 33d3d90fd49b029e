// The workbook shown live, timed: from the rename of a saved workbook over the one on screen
// to the new page on screen, over many saves, at 1x and at 2x, on a private Xvfb, with the
// viewer's cache on a disk (under /var/tmp, or HL_BENCH_CACHE_BASE; never a memory file
// system); and in the same run the import of the same workbook by the data tool alone into
// /dev/shm, where nothing waits for a disk. The ratio of the two medians is what a save on
// screen costs beyond its import. Each save alternates between two households, so that each
// one changes the page; a page counts as shown when the window's picture, at 1x, is the page
// model's picture of the new household.
//
//     live_refresh_bench [SAVES]      (default 30; the median and the worst are shown)
#include "balances_page.h"
#include "live_books.h"
#include "live_checks.h"
#include "session.h"
#include "support/scratch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <linux/magic.h>
#include <stdexcept>
#include <sys/vfs.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace screen;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("  %-34s median %7.1f ms, worst %7.1f ms, best %7.1f ms (%zu)\n", what,
                times[times.size() / 2], times.back(), times.front(), times.size());
}

struct Household {
    BookFigures figures;
    Expected page;
    xdrive::Picture drawn;
};

// The viewer's cache on a disk: a memory file system would hide what syncing costs.
fs::path diskBase()
{
    const char* chosen = std::getenv("HL_BENCH_CACHE_BASE");
    const fs::path base = chosen && *chosen ? chosen : "/var/tmp";
    struct statfs st {};
    if (::statfs(base.c_str(), &st) != 0 || st.f_type == TMPFS_MAGIC || st.f_type == RAMFS_MAGIC)
        throw std::runtime_error(base.string() + " is no folder on a disk, as the cache must be");
    return base;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool shows(const xdrive::Picture& shot, const Household& household)
{
    return static_cast<bool>(samePixels(shot, household.drawn, household.page));
}

int run(int scale, int saves)
{
    const xdrive::ServerSetup setup = xdrive::screenFor(scale);
    startServer({.depth = 24, .width = setup.width, .height = setup.height});
    Folder place;
    hl::test::ScratchFolder cache(diskBase(), "hl-bench-cache");
    setenv("XDG_CACHE_HOME", cache.root().c_str(), 1);
    std::vector<Household> households;
    for (const BookFigures& figures : {householdA(), householdB()}) {
        Expected page = balancesPage(BalancesView{.file = recordsOf(figures, 1991)});
        xdrive::Picture drawn = drawnOn(server(), page);
        households.push_back({figures, std::move(page), std::move(drawn)});
    }
    const fs::path book = place.path() / "household.ods", saved = place.path() / "saving.ods";
    writeOdsBook(book, households[0].figures);

    std::vector<std::string> arguments;
    if (scale > 1) arguments = {"--scale", std::to_string(scale)};
    arguments.push_back(book.string());
    std::vector<double> refresh, import, grab;
    int missed = 0;
    {
        Session viewer(SessionOptions().withArguments(arguments));
        viewer.start();
        for (xdrive::Deadline deadline(xdrive::milliseconds(30000));
             !shows(viewer.grab(), households[0]) && !deadline.passed();) {
        }
        for (int save = 1; save <= saves; ++save) {
            const Household& next = households[static_cast<std::size_t>(save % 2)];
            writeOdsBook(saved, next.figures);
            fs::rename(saved, book);
            const auto renamed = Clock::now();
            // The page was on screen when the server took the grab that shows it, which is
            // just after the grab was asked for: the time runs to that request, so that the
            // grab's own length (a full window, several ms at 2x) is not counted as the viewer's.
            xdrive::Deadline deadline(xdrive::milliseconds(10000));
            Clock::time_point grabbed;
            bool shown = false;
            while (!shown && !deadline.passed()) {
                grabbed = Clock::now();
                shown = shows(viewer.grab(), next);
                grab.push_back(msSince(grabbed));
            }
            if (!shown)
                ++missed;
            else
                refresh.push_back(
                    std::chrono::duration<double, std::milli>(grabbed - renamed).count());
        }
        viewer.stop();
        if (!viewer.viewerErrors().empty())
            std::fprintf(stderr, "the viewer wrote: %s\n", viewer.viewerErrors().c_str());
    }
    for (int round = 0; round < saves; ++round) {
        hl::test::ScratchFolder dir("/dev/shm", "hl-bench-import");
        const auto start = Clock::now();
        if (runDataTool({"import", book.string(), dir.path("data")}).describe() != "exit status 0")
            ++missed;
        import.push_back(msSince(start));
    }
    endServer();
    std::printf("at %dx, the cache in %s:\n", scale, cache.root().c_str());
    if (!refresh.empty()) report("rename to the page on screen", refresh);
    report("the import alone into /dev/shm", import);
    report("the bench's own grab and compare", grab);
    if (!refresh.empty())
        std::printf("  save on screen / import alone: %.2f\n", median(refresh) / median(import));
    if (missed) std::printf("  %d saves not shown within 10 s\n", missed);
    return missed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int saves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    try {
        int failed = 0;
        for (int scale : {1, 2}) failed |= run(scale, saves);
        return failed;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "live_refresh_bench: %s\n", failure.what());
        return 2;
    }
}
