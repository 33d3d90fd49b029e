// Starting the viewer on the private server, or with no display at all.
#include "xdriver/viewer.h"

#include "xdriver/server.h"

#include <csignal>
#include <unistd.h>

namespace xdrive {

Viewer::Viewer(const Launch& launch)
    : out_path_(temp_file("xdrive-viewer-out")), err_path_(temp_file("xdrive-viewer-err"))
{
    SpawnPlan plan;
    plan.argv = {launch.binary};
    plan.argv.insert(plan.argv.end(), launch.arguments.begin(), launch.arguments.end());
    plan.workdir = launch.workdir;
    plan.environment.unset("DISPLAY");
    if (launch.server) plan.environment.set("DISPLAY", launch.server->name());
    if (launch.path) plan.environment.set("PATH", *launch.path);
    plan.stdout_path = out_path_;
    plan.stderr_path = err_path_;
    try {
        child_ = std::make_unique<Child>(plan);
    } catch (...) {
        unlink(out_path_.c_str());
        unlink(err_path_.c_str());
        throw;
    }
}

Viewer::~Viewer()
{
    child_.reset();
    unlink(out_path_.c_str());
    unlink(err_path_.c_str());
}

void Viewer::kill() { child_->stop(SIGKILL); }

std::string Viewer::output() const { return read_file(out_path_); }

std::string Viewer::errors() const { return read_file(err_path_); }

} // namespace xdrive
