// The heap allocations of the real viewer's loop after its window is mapped, at 1x and 2x:
// the viewer itself, with the census library preloaded, on a private Xvfb, toured by XTEST
// (each tab, every item of its menu, every view option, a key of each kind and an exposure a
// tab), then closed by the close request. Beside tour_bench, whose replay leaves the loop out.
// Each allocation is the viewer's own code's or the X libraries'; the viewer's own must be 0
// (exit status 1 otherwise, with where in the program they were made, for addr2line).
//
//     loop_allocations_bench
#include "data/catalogue.h"
#include "support/scratch.h"
#include "tour_data.h"
#include "xdriver/xdriver.h"

#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace {

struct Census {
    std::map<std::string, long> counts;
    std::string sites;
};

Census readCensus(const std::string& path)
{
    Census census;
    std::istringstream in(xdrive::readFile(path));
    std::string what, value;
    while (in >> what >> value) {
        if (what == "site")
            census.sites += " " + value;
        else
            census.counts[what] = std::stol(value);
    }
    return census;
}

// The tour's clicks at 1x points, at the last pixel of each one's block at the scale.
struct Tourer {
    xdrive::Server& server;
    Window window;
    int scale;
    int clicks = 0;

    void click(int x, int y)
    {
        xdrive::click(server, window, x * scale + scale - 1, y * scale + scale - 1);
        ++clicks;
    }
};

void tour(Tourer& t)
{
    for (int tab = 0; tab < hl::tabCount; ++tab) {
        t.click(34 + 73 * tab + 30, 27);
        for (int k = 0; k < hl::itemCount(tab); ++k) t.click(470, 93 + 18 * k - 8);
        const int firstOption = tab == 0 ? 404 : 321;
        for (int i = 0; i < (tab == 0 ? 2 : 3); ++i) t.click(100, firstOption + 18 * i - 6);
        for (KeySym key : {XK_Down, XK_Up, XK_r}) xdrive::pressKey(t.server, t.window, key);
        xdrive::expose(t.server, t.window);
    }
}

// One run at the scale; false when the viewer's own code allocated.
bool run(int scale)
{
    xdrive::Server server(xdrive::screenFor(scale));
    hl::test::ScratchFolder folder("hl-loop-allocations");
    bench::writeHousehold(folder.root());
    const std::string report = xdrive::tempFile("hl-allocation-census");

    xdrive::SpawnPlan plan;
    plan.argv = {HL_VIEWER, "--scale", std::to_string(scale)};
    plan.environment.set("DISPLAY", server.name());
    plan.environment.set("LD_PRELOAD", HL_CENSUS);
    plan.environment.set("HL_ALLOCATION_REPORT", report);
    plan.workdir = folder.root().string();
    const std::string errors = xdrive::tempFile("hl-loop-allocations-errors");
    plan.stderrPath = errors;
    xdrive::Child viewer(plan);
    const Window window = xdrive::waitForWindow(server);
    xdrive::settle(server, window);

    Tourer t{server, window, scale};
    tour(t);
    // The viewer works off the queued tour, one event a pass, before it ends on the request.
    xdrive::sendMessage(server, window, xdrive::closeRequest(server));
    const auto status = viewer.wait(xdrive::milliseconds(120000));
    if (!status || !status->exited || status->code != 0) {
        std::printf("  %dx: the viewer did not close as asked (%s): %s\n", scale,
                    status ? status->describe().c_str() : "still running",
                    xdrive::readFile(errors).c_str());
        return false;
    }
    std::remove(errors.c_str());
    const Census census = readCensus(report);
    std::remove(report.c_str());
    const long own = census.counts.count("viewer") ? census.counts.at("viewer") : -1;
    std::printf("  %dx: %d clicks, %d keys, %d exposures: %ld allocations in the viewer's own "
                "code, %ld in the X libraries, %ld in neither\n",
                scale, t.clicks, 3 * hl::tabCount, hl::tabCount, own,
                census.counts.count("x") ? census.counts.at("x") : -1,
                census.counts.count("unknown") ? census.counts.at("unknown") : -1);
    if (own != 0) std::printf("      made at program offsets%s\n", census.sites.c_str());
    return own == 0;
}

} // namespace

int main()
{
    std::printf("heap allocations of the real viewer after mapping, toured by XTEST:\n");
    bool none = true;
    for (int scale : {1, 2}) none = run(scale) && none;
    return none ? 0 : 1;
}
