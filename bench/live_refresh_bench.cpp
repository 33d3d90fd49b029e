// The workbook shown live, timed: from the rename of a saved workbook over the one on screen
// to the new page on screen, over many saves, at 1x and at 2x, on a private Xvfb, with the
// viewer's cache on a disk (under /var/tmp, or HL_BENCH_CACHE_BASE; never a memory file
// system); and in the same run the import of the same workbook by the data tool alone into
// /dev/shm, where nothing waits for a disk. The ratio of the two medians is what a save on
// screen costs beyond its import. Each save alternates between two households, so that each
// one changes the page; a page counts as shown when the window's picture, at 1x, is the page
// model's picture of the new household.
//
// Saves come a quarter of a second apart, as a person saves (the viewer takes saves quicker
// than its pass, 200 ms, once a pass), and the import alone is timed at the same pace: a
// process that starts on a machine idle for that long runs slower than one of a tight loop,
// so the import alone is shown back to back too, but the ratio is of like with like. The
// import alone is started as the viewer starts it, by posix_spawn with its output on
// /dev/null, and timed to its end, so that nothing of the bench's own is counted in it.
//
// A whole window grab is long (several ms at 2x), and a page that came just after one was
// asked for would wait for the next: so between grabs the bench reads one pixel that the new
// page changes, a single request, and asks for the whole window as soon as that pixel shows
// the new page. The time runs from just before the rename to the request of the whole window
// grab that shows the whole new page.
//
//     live_refresh_bench [SAVES] [whole]   (default 30; the median and the worst are shown)
//
// The two households differ in every file they hold (one year of balances, four series). With
// "whole" both hold a whole household besides, the same in each (the other ten years and forty
// series): a save then changes 5 of 55 files, as a household's save changes a few figures.
#include "balances_page.h"
#include "live_books.h"
#include "live_checks.h"
#include "session.h"
#include "support/scratch.h"

#include "data/catalogue.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <linux/magic.h>
#include <spawn.h>
#include <stdexcept>
#include <string_view>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace screen;

// A person's pace of saves, and of the imports alone timed beside them.
constexpr auto pace = std::chrono::milliseconds(250);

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

// The figures with every other year of balances and every other series of a household, each
// the same whatever the figures, so that they come out of each import as they were.
BookFigures wholeHousehold(BookFigures figures)
{
    for (int year = 1991; year <= 2001; ++year)
        figures.balances.try_emplace(year, Record{100000 + year, 50000});
    for (std::string_view file : hl::seriesFiles())
        figures.series.try_emplace(std::string(file.substr(0, file.size() - 4)), 12345);
    return figures;
}

struct Household {
    BookFigures figures;
    Expected page;
    xdrive::Picture drawn;
    int probeX = -1, probeY = -1; // at 1x: a pixel the page changes, not the black of a clearing
};

// The last pixel in rows that the page of the household shows in a colour of its own: known
// in both pages, other than the other page's, and not black, which the window's clearing
// before a page sets first.
void chooseProbe(Household& household, const Household& other)
{
    auto unknown = [](const Expected& page, int x, int y) {
        for (const Rect& area : page.unknownAreas())
            if (area.holds(x, y)) return true;
        return false;
    };
    for (int y = 0; y < xdrive::windowHeight; ++y)
        for (int x = 0; x < xdrive::windowWidth; ++x) {
            const std::uint32_t colour = household.drawn.at(x, y);
            if (colour != 0 && colour != other.drawn.at(x, y) && !unknown(household.page, x, y) &&
                !unknown(other.page, x, y))
                household.probeX = x, household.probeY = y;
        }
    if (household.probeX < 0) throw std::runtime_error("the two households draw the same page");
}

// The pixel of the window as the 24-bit TrueColor server holds it, 0xRRGGBB: one request.
// Anything but the colour (a window gone, say) reads as no colour, as the deadline ends it.
std::int64_t pixelAt(const Session& viewer, int x, int y)
{
    XImage* image =
        XGetImage(viewer.display().display(), viewer.window(), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return -1;
    const auto colour = static_cast<std::int64_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return colour;
}

// The data tool's import of the book into dir, started as the viewer starts it: whether it
// ended with exit status 0.
bool importAlone(const fs::path& book, const std::string& dir)
{
    std::string tool = dataTool(), command = "import", from = book.string(), into = dir;
    char* argv[] = {tool.data(), command.data(), from.data(), into.data(), nullptr};
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed || ::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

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

int run(int scale, int saves, bool whole)
{
    const xdrive::ServerSetup setup = xdrive::screenFor(scale);
    startServer({.depth = 24, .width = setup.width, .height = setup.height});
    Folder place;
    hl::test::ScratchFolder cache(diskBase(), "hl-bench-cache");
    setenv("XDG_CACHE_HOME", cache.root().c_str(), 1);
    std::vector<Household> households;
    for (BookFigures figures : {householdA(), householdB()}) {
        if (whole) figures = wholeHousehold(std::move(figures));
        Expected page = balancesPage(BalancesView{.file = recordsOf(figures, 1991)});
        xdrive::Picture drawn = drawnOn(server(), page);
        households.push_back({figures, std::move(page), std::move(drawn)});
    }
    chooseProbe(households[0], households[1]);
    chooseProbe(households[1], households[0]);
    const fs::path book = place.path() / "household.ods", saved = place.path() / "saving.ods";
    writeOdsBook(book, households[0].figures);

    std::vector<std::string> arguments;
    if (scale > 1) arguments = {"--scale", std::to_string(scale)};
    arguments.push_back(book.string());
    std::vector<double> refresh, import, tightImport, grab, probe;
    int missed = 0;
    {
        Session viewer(SessionOptions().withArguments(arguments));
        viewer.start();
        for (xdrive::Deadline deadline(xdrive::milliseconds(30000));
             !shows(viewer.grab(), households[0]) && !deadline.passed();) {
        }
        for (int save = 1; save <= saves; ++save) {
            const Household& next = households[static_cast<std::size_t>(save % 2)];
            std::this_thread::sleep_for(pace);
            writeOdsBook(saved, next.figures);
            // The viewer may take the rename's notice before the call returns.
            const auto renamed = Clock::now();
            fs::rename(saved, book);
            // The page was on screen when the server took the grab that shows it, which is
            // just after the grab was asked for: the time runs to that request, so that the
            // grab's own length (a full window, several ms at 2x) is not counted as the viewer's.
            xdrive::Deadline deadline(xdrive::milliseconds(10000));
            Clock::time_point grabbed;
            bool shown = false;
            while (!shown && !deadline.passed()) {
                const auto probed = Clock::now();
                const bool changed = pixelAt(viewer, next.probeX * scale, next.probeY * scale) ==
                                     next.drawn.at(next.probeX, next.probeY);
                probe.push_back(msSince(probed));
                if (!changed) continue;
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
    for (int round = 0; round < 2 * saves; ++round) {
        hl::test::ScratchFolder dir("/dev/shm", "hl-bench-import");
        const bool paced = round < saves;
        if (paced) std::this_thread::sleep_for(pace);
        const auto start = Clock::now();
        if (!importAlone(book, dir.path("data"))) ++missed;
        (paced ? import : tightImport).push_back(msSince(start));
    }
    endServer();
    std::printf("at %dx, the cache in %s:\n", scale, cache.root().c_str());
    if (!refresh.empty()) report("rename to the page on screen", refresh);
    report("the import alone into /dev/shm", import);
    report("the same, back to back", tightImport);
    report("the bench's look at one pixel", probe);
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
    const bool whole = argc > 2 && std::string_view(argv[2]) == "whole";
    try {
        int failed = 0;
        for (int scale : {1, 2}) failed |= run(scale, saves, whole);
        return failed;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "live_refresh_bench: %s\n", failure.what());
        return 2;
    }
}
