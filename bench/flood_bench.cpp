// Another client floods the viewer's window with XdndPosition at full speed for 2 s, the viewer
// living under a 256 MiB address-space limit (prlimit --as) on a private Xvfb; the close
// request is sent 1 s into the flood. Shows the rate of the flood, the viewer's peak resident
// memory, and how long after the request it ended (and how).
//
//     flood_bench
#include "support/scratch.h"
#include "tour_data.h"
#include "xdriver/xdriver.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto floodLength = std::chrono::seconds(2);
constexpr auto closeAfter = std::chrono::seconds(1);
constexpr long addressSpaceLimit = 256L * 1024 * 1024;

// The flooding client, in a process of its own: XdndEnter, then XdndPosition until the time is
// up. Exits with how many it sent, in thousands, as far as an exit status holds them.
[[noreturn]] void flood(const std::string& displayName, Window target)
{
    Display* dpy = XOpenDisplay(displayName.c_str());
    if (!dpy) _exit(255);
    const Window source = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = target;
    ev.xclient.format = 32;
    ev.xclient.message_type = XInternAtom(dpy, "XdndEnter", False);
    ev.xclient.data.l[0] = static_cast<long>(source);
    ev.xclient.data.l[1] = 5L << 24;
    ev.xclient.data.l[2] = static_cast<long>(XInternAtom(dpy, "text/uri-list", False));
    XSendEvent(dpy, target, False, NoEventMask, &ev);
    ev.xclient.message_type = XInternAtom(dpy, "XdndPosition", False);
    ev.xclient.data.l[1] = 0;
    ev.xclient.data.l[4] = static_cast<long>(XInternAtom(dpy, "XdndActionCopy", False));
    const auto end = Clock::now() + floodLength;
    long sent = 0;
    while (Clock::now() < end) {
        for (int i = 0; i < 1000; ++i) {
            ev.xclient.data.l[2] = ((100L + i % 400) << 16) | 100;
            XSendEvent(dpy, target, False, NoEventMask, &ev);
        }
        sent += 1000;
    }
    XSync(dpy, False);
    std::printf("  the flood: %ld XdndPosition in %lld s, %.2f M a second\n", sent,
                static_cast<long long>(floodLength.count()),
                static_cast<double>(sent) / 1e6 / static_cast<double>(floodLength.count()));
    std::fflush(stdout);
    XCloseDisplay(dpy);
    _exit(0);
}

// The peak resident set of the process, in KiB, as the kernel keeps it; 0 once it has gone.
long peakKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

} // namespace

int main()
{
    xdrive::Server server;
    hl::test::ScratchFolder folder("hl-flood");
    bench::writeHousehold(folder.root());
    xdrive::SpawnPlan plan;
    plan.argv = {"prlimit", "--as=" + std::to_string(addressSpaceLimit), "--", HL_VIEWER};
    plan.environment.set("DISPLAY", server.name());
    plan.workdir = folder.root().string();
    const std::string errors = xdrive::tempFile("hl-flood-errors");
    plan.stderrPath = errors;
    xdrive::Child viewer(plan);
    const Window window = xdrive::waitForWindow(server);
    xdrive::settle(server, window);
    std::printf("XdndPosition from another client at full speed, the viewer under a %ld MiB "
                "address-space limit:\n",
                addressSpaceLimit / (1024 * 1024));
    std::printf("  the viewer before the flood: peak %ld KiB resident\n", peakKiB(viewer.pid()));
    std::fflush(stdout);

    const pid_t flooder = fork();
    if (flooder == 0) flood(server.name(), window);
    const auto started = Clock::now();
    std::this_thread::sleep_for(closeAfter);
    xdrive::sendMessage(server, window, xdrive::closeRequest(server));
    const auto asked = Clock::now();
    long peak = 0;
    std::optional<xdrive::ExitStatus> status;
    while (!(status = viewer.wait(xdrive::milliseconds(5)))) {
        peak = std::max(peak, peakKiB(viewer.pid()));
        if (Clock::now() - asked > std::chrono::seconds(60)) break;
    }
    const auto ended = Clock::now();
    int flooderStatus = 0;
    waitpid(flooder, &flooderStatus, 0);
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    std::printf("  the close request, sent %.0f ms into the flood: the viewer %s %.0f ms after "
                "it (%s)\n",
                ms(asked - started), status ? "ended" : "still ran", ms(ended - asked),
                status ? status->describe().c_str() : "killed");
    std::printf("  the viewer's peak resident memory: %ld KiB\n", peak);
    const std::string said = xdrive::readFile(errors);
    if (!said.empty()) std::printf("  its standard error: %s", said.c_str());
    std::remove(errors.c_str());
    return status && status->exited && status->code == 0 ? 0 : 1;
}
