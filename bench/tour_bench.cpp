// The tour benchmark. In one run, at 1x, 2x and 3x in turn, it opens a window like the
// viewer's on a private Xvfb, records the primitive calls and the file reads of a tour of
// every page, then times (a) the tour through the viewer's own code and real primitives
// against (b) a replay of exactly the Xlib calls of the recording (above 1x with the drawing
// layer's enlargements) and (c) that replay with the same opens, reads and closes of the same
// files at the same places, and counts the heap allocations of each stage. The work of (a)
// beyond (b) is the viewer's own and the system's reading; (a) beyond (c) is the viewer's own
// alone: decoding, working out levels, routing clicks; (a) at N against (a) at 1x is the price
// of the scale.
//
//     tour_bench [ROUNDS]      (default 41; the medians and the least of the rounds are shown)
#include "allocations.h"
#include "file_reads.h"
#include "recording.h"
#include "tour.h"
#include "tour_data.h"

#include "app/shell.h"
#include "app/window.h"
#include "draw/canvas.h"
#include "draw/x.h"
#include "xdrive/xdrive.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Wall-clock time, and the CPU time of this process alone (the server's is not in it).
struct Times {
    double wall = 0, cpu = 0; // milliseconds
};

double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Times the work and the XSync that waits for the server to have done it all. Allocations
// are counted over the work alone: the XSync's round trip allocates in libxcb for its
// reply, which the viewer, never waiting for a reply, does not make.
template <typename Work> Times timed(Work work, long& allocations)
{
    const auto wall = Clock::now();
    const double cpu = cpuNow();
    const long before = bench::allocations();
    work();
    allocations += bench::allocations() - before;
    XSync(hl::XD, False);
    return {std::chrono::duration<double, std::milli>(Clock::now() - wall).count(), cpuNow() - cpu};
}

// The median and the least of one part of the times of the rounds.
struct Spread {
    double median = 0, least = 0;
};
Spread spread(const std::vector<Times>& rounds, double Times::*part)
{
    std::vector<double> v;
    for (const Times& t : rounds) v.push_back(t.*part);
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front()};
}

// A fresh data folder, the working directory while the benchmark runs.
struct Folder {
    Folder() : path(fs::temp_directory_path() / ("hl-tour-" + std::to_string(getpid())))
    {
        fs::create_directories(path);
        bench::writeHousehold(path);
        fs::current_path(path);
    }
    ~Folder()
    {
        std::error_code ignored;
        fs::current_path(fs::temp_directory_path(), ignored);
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// The viewer's start at the scale: its display connection, its window, mapped and exposed,
// the drawing layer's pixmap and pictures above 1x, and the currency pass. Returns the
// allocations it took.
long openViewerWindow(const xdrive::Server& server, int scale)
{
    const long before = bench::allocations();
    hl::XD = XOpenDisplay(server.name().c_str());
    if (!hl::XD) xdrive::fail("cannot open the private display " + server.name());
    hl::draw::zoom = scale;
    hl::openWindow();
    hl::draw::enlarge();
    hl::prep();
    XEvent ev;
    XWindowEvent(hl::XD, hl::XW, ExposureMask, &ev); // mapped and on screen
    return bench::allocations() - before;
}

// What a tour does that a replay can do again: its drawing calls and its file reads.
struct Tour {
    bench::Recording drawing;
    bench::FileReads reads;
    bool operator==(const Tour&) const = default;
};

Tour recordTour()
{
    Tour t;
    bench::record(t.drawing);
    bench::recordReads(t.reads, t.drawing);
    bench::tour();
    bench::stopReads();
    bench::stop();
    return t;
}

void replay(const bench::Recording& drawing)
{
    bench::replay(hl::XD, hl::draw::target(hl::XW), hl::XG, drawing);
}

void replayWithReads(const Tour& t)
{
    const Drawable onto = hl::draw::target(hl::XW);
    std::size_t drawn = 0;
    for (const bench::FileRead& read : t.reads) {
        bench::replay(hl::XD, onto, hl::XG, t.drawing, drawn, read.before);
        drawn = read.before;
        bench::readAgain(read);
    }
    bench::replay(hl::XD, onto, hl::XG, t.drawing, drawn, t.drawing.calls.size());
}

// What one scale gave: its tour, and the times and allocations of its stages.
struct Run {
    int scale = 1;
    int clicks = 0;
    Tour tour;
    std::vector<Times> a, b, c;
    long opening = 0, firstTour = 0, tours = 0, replays = 0, readingReplays = 0;
};

Run runAt(const xdrive::Server& server, int scale, int rounds)
{
    Run run;
    run.scale = scale;
    run.opening = openViewerWindow(server, scale);
    timed([&] { run.clicks = bench::tour(); }, run.firstTour);
    run.tour = recordTour();
    if (!(recordTour() == run.tour)) xdrive::fail("two tours drew or read differently");
    long warm = 0;
    timed([&] { replayWithReads(run.tour); }, warm);
    for (int r = 0; r < rounds; ++r) {
        run.a.push_back(timed(bench::tour, run.tours));
        run.b.push_back(timed([&] { replay(run.tour.drawing); }, run.replays));
        run.c.push_back(timed([&] { replayWithReads(run.tour); }, run.readingReplays));
    }
    XSync(hl::XD, False);
    XCloseDisplay(hl::XD); // with the window, the pixmap and the pictures
    hl::draw::canvas = None;
    return run;
}

void reportTour(const Run& run)
{
    using bench::Call;
    const bench::Recording& r = run.tour.drawing;
    std::printf("tour: %d clicks, %ld primitive calls (%ld colour, %ld fill, %ld line, %ld text), "
                "%zu files read\n",
                run.clicks, static_cast<long>(r.calls.size()) - r.count(Call::Present),
                r.count(Call::Colour), r.count(Call::Fill), r.count(Call::Line),
                r.count(Call::Text), run.tour.reads.size());
}

void line(const Run& run, const char* stage, const std::vector<Times>& t)
{
    const Spread w = spread(t, &Times::wall), c = spread(t, &Times::cpu);
    std::printf("at %dx %-42s %7.3f (%.3f), CPU of this process %.3f (%.3f)\n", run.scale, stage,
                w.median, w.least, c.median, c.least);
}

void ratio(const Run& run, const char* name, const std::vector<Times>& a,
           const std::vector<Times>& other)
{
    const Spread wa = spread(a, &Times::wall), wo = spread(other, &Times::wall);
    const Spread ca = spread(a, &Times::cpu), co = spread(other, &Times::cpu);
    std::printf("at %dx %s: %.3f (%.3f), CPU %.3f (%.3f)\n", run.scale, name,
                wa.median / wo.median, wa.least / wo.least, ca.median / co.median,
                ca.least / co.least);
}

void report(const Run& run, const Run& one)
{
    line(run, "(a) the tour through the viewer's code:", run.a);
    line(run, "(b) a replay of its Xlib calls:", run.b);
    line(run, "(c) the replay and its file reads:", run.c);
    ratio(run, "(a)/(b)", run.a, run.b);
    ratio(run, "(a)/(c)", run.a, run.c);
    if (run.scale != one.scale) ratio(run, "(a) against (a) at 1x", run.a, one.a);
    std::printf("at %dx allocations: %ld opening the display and the window; after mapping %ld "
                "(the first tour), %ld (%zu more tours), %ld (%zu replays), %ld (%zu replays "
                "with reads)\n",
                run.scale, run.opening, run.firstTour, run.tours, run.a.size(), run.replays,
                run.b.size(), run.readingReplays, run.c.size());
}

// The screen of the private server holds the window at 3x with its place and border.
constexpr xdrive::ServerSetup screen{.width = 1940, .height = 1460};
constexpr int scales[] = {1, 2, 3};

int run(int rounds)
{
    Folder folder;
    xdrive::Server server(screen);
    std::vector<Run> runs;
    for (int scale : scales) runs.push_back(runAt(server, scale, rounds));
    if (server.sync_errors() != 0) xdrive::fail("the private server reported an X error");

    reportTour(runs.front());
    std::printf("%d rounds at each scale, each run ended by XSync; median (least) in ms:\n",
                rounds);
    for (const Run& r : runs) report(r, runs.front());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 41;
    try {
        return run(rounds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tour_bench: %s\n", e.what());
        return 2;
    }
}
