// weston started for one test, and everything it started ended by process id.
#include "weston.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace screen {
namespace {

namespace fs = std::filesystem;

constexpr xdrive::milliseconds startTimeout{30000};
constexpr xdrive::milliseconds endTimeout{5000};
// How often weston's log is read while it starts, and the processes asked whether they ended.
constexpr xdrive::milliseconds pollInterval{50};

bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// The parent and the state of a process from /proc/PID/stat, whose second field, the name in
// parentheses, may hold spaces.
struct ProcessState {
    char state = 0;
    pid_t parent = 0;
};
std::optional<ProcessState> stateOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    const auto nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    std::istringstream rest(line.substr(nameEnd + 1));
    ProcessState s;
    rest >> s.state >> s.parent;
    return s;
}

// Reaped here, as the orphan of weston this process took in, or gone from elsewhere.
bool ended(pid_t pid)
{
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    auto s = stateOf(pid);
    return !s || s->state == 'X';
}

} // namespace

std::vector<pid_t> descendants(pid_t parent)
{
    std::vector<pid_t> found;
    std::vector<pid_t> parents{parent};
    while (!parents.empty()) {
        const pid_t p = parents.back();
        parents.pop_back();
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            const auto pid = static_cast<pid_t>(std::stol(name));
            auto s = stateOf(pid);
            if (s && s->parent == p) {
                found.push_back(pid);
                parents.push_back(pid);
            }
        }
    }
    return found;
}

std::optional<std::string> Weston::missing()
{
    for (const char* program : {"weston", "Xwayland"})
        if (!onPath(program))
            return std::string(program) + " is not installed (Debian's weston and xwayland)";
    return std::nullopt;
}

Weston::Weston(const fs::path& runtime) : logPath_(xdrive::tempFile("weston-log"))
{
    // What weston started comes to this process when weston ends, to be reaped here.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    xdrive::SpawnPlan plan;
    plan.argv = {"weston", "--backend=headless-backend.so", "--xwayland",
                 "--socket=hearthledger-test", "--log=" + logPath_};
    plan.environment.set("XDG_RUNTIME_DIR", runtime.string());
    plan.environment.unset("DISPLAY");
    plan.environment.unset("WAYLAND_DISPLAY");
    plan.environment.unsetPrefix("LC_");
    plan.environment.set("LANG", "C");
    weston_ = std::make_unique<xdrive::Child>(plan);
    try {
        x_ = std::make_unique<xdrive::Server>(xdrive::Server::Started{waitForDisplay()});
    } catch (...) {
        stop();
        throw;
    }
}

Weston::~Weston() { stop(); }

// weston names the display in its log once its Xwayland listens there; Xwayland itself starts
// when the first X client connects.
std::string Weston::waitForDisplay()
{
    const std::regex listening("xserver listening on display (:[0-9]+)");
    xdrive::Deadline deadline(startTimeout);
    for (;;) {
        const std::string log = xdrive::readFile(logPath_);
        std::smatch found;
        if (std::regex_search(log, found, listening)) return found[1];
        if (auto status = weston_->wait(xdrive::milliseconds(0)))
            xdrive::fail("weston ended (" + status->describe() +
                         ") before it named its X "
                         "display:\n" +
                         log);
        if (deadline.passed()) xdrive::fail("weston named no X display in its log:\n" + log);
        std::this_thread::sleep_for(pollInterval);
    }
}

// Xwayland and weston's shell clients outlive weston, so they are found while weston is their
// parent and ended by their ids; weston itself last.
void Weston::stop()
{
    x_.reset();
    if (!weston_) return;
    const std::vector<pid_t> started = descendants(weston_->pid());
    for (pid_t pid : started) kill(pid, SIGTERM);
    weston_->stop(SIGTERM);
    weston_.reset();
    xdrive::Deadline deadline(endTimeout);
    for (pid_t pid : started) {
        while (!ended(pid) && !deadline.passed()) std::this_thread::sleep_for(pollInterval);
        if (!ended(pid)) kill(pid, SIGKILL);
    }
    unlink(logPath_.c_str());
}

} // namespace screen
