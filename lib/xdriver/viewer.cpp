// Starting the viewer on the private server, or with no display at all.
#include "xdriver/viewer.h"

#include "xdriver/server.h"

#include <csignal>
#include <unistd.h>

namespace xdrive {

Viewer::Viewer(const Launch& launch)
    : outPath_(tempFile("xdrive-viewer-out")), errPath_(tempFile("xdrive-viewer-err"))
{
    SpawnPlan plan;
    plan.argv = {launch.binary};
    plan.argv.insert(plan.argv.end(), launch.arguments.begin(), launch.arguments.end());
    plan.workdir = launch.workdir;
    // Removed first, so that a launch without a server cannot inherit the driver's own DISPLAY.
    plan.environment.unset("DISPLAY");
    if (launch.server) plan.environment.set("DISPLAY", launch.server->name());
    if (launch.path) plan.environment.set("PATH", *launch.path);
    plan.stdoutPath = outPath_;
    plan.stderrPath = errPath_;
    try {
        // Both output files exist by now and the destructor will not run if this throws, so the
        // handler removes them.
        child_ = std::make_unique<Child>(plan);
    } catch (...) {
        unlink(outPath_.c_str());
        unlink(errPath_.c_str());
        throw;
    }
}

Viewer::~Viewer()
{
    // Ends and reaps a viewer still running before its output files are unlinked.
    child_.reset();
    unlink(outPath_.c_str());
    unlink(errPath_.c_str());
}

// Also reaps the viewer, so running() is false afterwards.
void Viewer::kill() { child_->stop(SIGKILL); }

std::string Viewer::output() const { return readFile(outPath_); }

std::string Viewer::errors() const { return readFile(errPath_); }

} // namespace xdrive
