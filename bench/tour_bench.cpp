// The tour benchmark. In one run, at 1x, 2x and 3x in turn, it has tour_record record the
// primitive calls and the file reads of a tour of every page in a window like the viewer's on
// a private Xvfb, then opens such a window itself and times (a) the tour through the viewer's
// own code and real primitives against (b) a replay of exactly the Xlib calls of the recording
// (above 1x with the drawing layer's enlargements) and (c) that replay with the same opens,
// reads and closes of the same files at the same places, and counts the heap allocations of
// each stage. The recording's hooks are wrapped in at link time, so they live in the recorder
// alone: nothing stands between this program's tour and the viewer's code. The work of (a)
// beyond (b) is the viewer's own and the system's reading; (a) beyond (c) is the viewer's own
// alone: decoding, working out levels, routing clicks; (a) at N against (a) at 1x is the price
// of the scale. A tour and a replay from a black window must leave the same pixels.
//
//     tour_bench [ROUNDS]      (default 41; the medians and the least of the rounds are shown)
#include "allocations.h"
#include "recording.h"
#include "replay.h"
#include "tour.h"
#include "tour_data.h"

#include "draw/canvas.h"
#include "draw/x.h"
#include "support/scratch.h"
#include "xdriver/xdriver.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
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
    XSync(hl::display, False);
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
    Folder() { bench::writeHousehold(working.root()); }
    hl::test::WorkingFolder working{"hl-tour"};
};

// The tour as tour_record recorded it at the scale, in a window of its own on the server.
bench::Tour recordedTour(const xdrive::Server& server, int scale, const fs::path& folder)
{
    const fs::path recorder = fs::read_symlink("/proc/self/exe").parent_path() / "tour_record";
    if (!fs::exists(recorder)) xdrive::fail("no recorder beside tour_bench: " + recorder.string());
    const fs::path file = folder / ("tour-" + std::to_string(scale) + "x.recorded");
    xdrive::SpawnPlan plan;
    plan.argv = {recorder.string(), server.name(), std::to_string(scale), file.string()};
    plan.workdir = folder.string();
    plan.stderrPath = xdrive::tempFile("hl-tour-record");
    xdrive::Child child(plan);
    const auto status = child.wait(xdrive::milliseconds(120000));
    const std::string said = xdrive::readFile(plan.stderrPath);
    fs::remove(plan.stderrPath);
    if (!status) xdrive::fail("tour_record did not end within two minutes");
    if (!status->exited || status->code != 0)
        xdrive::fail("tour_record " + status->describe() + ": " + said);
    bench::Tour t = bench::load(file.string());
    fs::remove(file);
    return t;
}

// The viewer's start at the scale, in this process; returns the allocations it took.
long openViewerWindow(const xdrive::Server& server, int scale)
{
    const long before = bench::allocations();
    bench::openViewer(server.name().c_str(), scale);
    return bench::allocations() - before;
}

void replay(const bench::Recording& drawing)
{
    bench::replay(hl::display, hl::draw::target(hl::window), hl::gc, drawing);
}

void replayWithReads(const bench::Tour& t)
{
    bench::replayWithReads(hl::display, hl::draw::target(hl::window), hl::gc, t);
}

// The pixels of the window and, above 1x, of the pixmap the primitives draw on.
std::string picture(int scale)
{
    std::string pixels;
    auto add = [&](Drawable d, int n) {
        const auto w = static_cast<unsigned>(xdrive::windowWidth * n),
                   h = static_cast<unsigned>(xdrive::windowHeight * n);
        XImage* image = XGetImage(hl::display, d, 0, 0, w, h, AllPlanes, ZPixmap);
        if (!image) xdrive::fail("cannot read the window's pixels");
        pixels.append(image->data, static_cast<std::size_t>(image->bytes_per_line) * h);
        XDestroyImage(image);
    };
    add(hl::window, scale);
    if (hl::draw::canvas) add(hl::draw::canvas, 1);
    return pixels;
}

// Paints the window and the pixmap black, with a GC of its own.
void blacken(int scale)
{
    const int screen = DefaultScreen(hl::display);
    XGCValues values{};
    values.foreground = BlackPixel(hl::display, screen);
    GC gc = XCreateGC(hl::display, hl::window, GCForeground, &values);
    const auto w = static_cast<unsigned>(xdrive::windowWidth),
               h = static_cast<unsigned>(xdrive::windowHeight);
    XFillRectangle(hl::display, hl::window, gc, 0, 0, w * static_cast<unsigned>(scale),
                   h * static_cast<unsigned>(scale));
    if (hl::draw::canvas) XFillRectangle(hl::display, hl::draw::canvas, gc, 0, 0, w, h);
    XFreeGC(hl::display, gc);
}

// The recording is of what this program's tour draws: from a black window, a tour and a
// replay of the recording leave the same pixels.
void checkReplay(const bench::Tour& t, int scale)
{
    blacken(scale);
    bench::tour();
    const std::string toured = picture(scale);
    blacken(scale);
    replay(t.drawing);
    if (picture(scale) != toured) xdrive::fail("the replay drew other pixels than the tour");
}

// What one scale gave: its tour, and the times and allocations of its stages.
struct Run {
    int scale = 1;
    int clicks = 0;
    bench::Tour tour;
    std::vector<Times> a, b, c;
    long opening = 0, firstTour = 0, tours = 0, replays = 0, readingReplays = 0;
};

Run runAt(const xdrive::Server& server, int scale, int rounds)
{
    Run run;
    run.scale = scale;
    run.tour = recordedTour(server, scale, fs::current_path());
    run.opening = openViewerWindow(server, scale);
    timed([&] { run.clicks = bench::tour(); }, run.firstTour);
    if (run.clicks != run.tour.clicks) xdrive::fail("the tour made other clicks than recorded");
    long warm = 0;
    timed([&] { replayWithReads(run.tour); }, warm);
    for (int r = 0; r < rounds; ++r) {
        run.a.push_back(timed(bench::tour, run.tours));
        run.b.push_back(timed([&] { replay(run.tour.drawing); }, run.replays));
        run.c.push_back(timed([&] { replayWithReads(run.tour); }, run.readingReplays));
    }
    checkReplay(run.tour, scale);
    bench::closeViewer();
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
    std::printf("at %dx %s: %.3f (%.3f), CPU %.3f (%.3f)\n", run.scale, name, wa.median / wo.median,
                wa.least / wo.least, ca.median / co.median, ca.least / co.least);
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

constexpr int scales[] = {1, 2, 3};

int run(int rounds)
{
    Folder folder;
    xdrive::Server server(xdrive::screenFor(scales[std::size(scales) - 1]));
    std::vector<Run> runs;
    for (int scale : scales) runs.push_back(runAt(server, scale, rounds));
    if (server.syncErrors() != 0) xdrive::fail("the private server reported an X error");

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
