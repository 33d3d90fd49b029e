// hearthledger-shots: pictures of the viewer's pages without a display. It starts a private
// X server, runs the viewer there, clicks its way to each page and view as a user would,
// waits for the window to settle and writes what it shows. Start reading at main().
#include "options.h"
#include "picture_file.h"
#include "views.h"

#include "xdriver/xdriver.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace hl::shots;
using xdrive::milliseconds;

constexpr milliseconds windowPoll{500};
constexpr milliseconds closeTimeout{5000};

void checkFolders(const Options& o)
{
    std::error_code error;
    if (!fs::is_directory(o.data, error)) throw std::runtime_error("no folder " + o.data);
    if (access(o.viewer.c_str(), X_OK) != 0)
        throw std::runtime_error("no viewer program " + o.viewer);
    fs::create_directories(o.out, error);
    if (!fs::is_directory(o.out, error))
        throw std::runtime_error("cannot make the folder " + o.out);
}

std::string viewerSaid(const xdrive::Viewer& viewer)
{
    const std::string errors = viewer.errors();
    return errors.empty() ? "" : ":\n" + errors;
}

// The window, once the viewer has mapped it; fails at once when the viewer ends first.
Window viewerWindow(xdrive::Server& server, xdrive::Viewer& viewer)
{
    xdrive::Deadline deadline(xdrive::windowTimeout);
    for (;;) {
        try {
            return xdrive::waitForWindow(server, xdrive::viewerTitle, windowPoll);
        } catch (const xdrive::Failure&) {
            if (auto status = viewer.waitExit(milliseconds(0)))
                xdrive::fail("the viewer ended before it showed its window (" + status->describe() +
                             ")" + viewerSaid(viewer));
            server.checkAlive();
            if (deadline.passed()) throw;
        }
    }
}

// Clicks at the point of the 1x picture, in the middle of its block at a scale, and returns
// the window once it has stopped changing.
xdrive::Picture clickAndSettle(xdrive::Server& server, Window window, Point p, int scale)
{
    xdrive::click(server, window, p.x * scale + scale / 2, p.y * scale + scale / 2);
    return xdrive::settle(server, window);
}

void save(const Options& o, const std::string& name, const xdrive::Picture& picture)
{
    const std::string path = (fs::path(o.out) / name).string();
    writePng(path, picture);
    std::printf("%s\n", path.c_str());
}

// Closes the window as a window manager would; the viewer must then end cleanly.
void closeViewer(xdrive::Server& server, Window window, xdrive::Viewer& viewer)
{
    xdrive::sendMessage(server, window, xdrive::closeRequest(server));
    auto status = viewer.waitExit(closeTimeout);
    if (!status) xdrive::fail("the viewer did not end when its window was closed");
    if (!status->exited || status->code != 0)
        xdrive::fail("the viewer ended with " + status->describe() + viewerSaid(viewer));
}

void drawAll(const Options& o)
{
    xdrive::Server server(xdrive::screenFor(o.scale));
    xdrive::Viewer viewer(
        {o.viewer, o.data, &server, std::nullopt, {"--scale", std::to_string(o.scale)}});
    const Window window = viewerWindow(server, viewer);
    const xdrive::Picture first = xdrive::settle(server, window); // before any click
    if (first.width != xdrive::windowWidth * o.scale)
        xdrive::fail("the viewer drew its window " + std::to_string(first.width) +
                     " pixels wide, not " + std::to_string(xdrive::windowWidth * o.scale) +
                     viewerSaid(viewer));
    const int n = o.scale;
    for (int tab = 0; tab < pageCount; ++tab)
        save(o, pageFile(tab), clickAndSettle(server, window, tabButton(tab), n));
    for (const View& v : o.views) {
        (void)clickAndSettle(server, window, tabButton(v.tab), n);
        (void)clickAndSettle(server, window, menuItem(v.item), n);
        save(o, viewFile(v), clickAndSettle(server, window, viewOption(v.tab, v.mode), n));
    }
    closeViewer(server, window, viewer);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const Options o = parseOptions(argc, argv);
        if (o.help) {
            std::fwrite(usage.data(), 1, usage.size(), stdout);
            return 0;
        }
        checkFolders(o);
        drawAll(o);
        return 0;
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "hearthledger-shots: %s\n%.*s", e.what(),
                     static_cast<int>(usage.find('\n') + 1), usage.data());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hearthledger-shots: %s\n", e.what());
        return 2;
    }
}
