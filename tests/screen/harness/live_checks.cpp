// The live tests' looks at files and processes.
#include "live_checks.h"

#include "live_books.h"

#include <X11/Xatom.h>

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <thread>

namespace screen {

namespace fs = std::filesystem;

// Keys are relative to dir and sorted by the map, so snapshots taken before and after an action
// compare with == whatever order the walk takes.
std::map<std::string, std::string> folderSnapshot(const fs::path& dir)
{
    std::map<std::string, std::string> snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(entry.path(), dir).string();
        snapshot[name] = entry.is_directory() ? "<folder>" : xdrive::readFile(entry.path());
    }
    return snapshot;
}

hl::test::Outcome runDataTool(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{dataTool()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    hl::test::RunOptions options;
    options.seconds = 120;
    hl::test::Outcome outcome = hl::test::run(argv, options);
    // SIGALRM as the ending signal is read as the limit above having run out. A failing exit or
    // another signal goes back to the caller, who has to look at it.
    if (outcome.signal == SIGALRM) xdrive::fail("the data tool did not end within two minutes");
    return outcome;
}

bool importRunning(pid_t viewer)
{
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // Entries that are no process, and processes that ended since they were listed, give no
        // line.
        if (!std::getline(stat, line)) continue;
        // pid (comm) state ppid ...: the name may hold spaces, so read after the last ')'.
        const auto close = line.rfind(')');
        const auto open = line.find('(');
        if (close == line.npos || open == line.npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        long parent = 0;
        rest >> state >> parent;
        // From "812 (hearthledger-da) S 790 ..." this takes hearthledger-da, with state S and
        // parent 790. A zombie has ended and only waits to be reaped, so it does not count as
        // running.
        const std::string name = line.substr(open + 1, close - open - 1);
        // The kernel keeps 15 bytes of a program's name.
        if (parent == viewer && state != 'Z' &&
            name == std::string("hearthledger-data").substr(0, 15))
            return true;
    }
    return false;
}

const xdrive::Picture& awaitChange(Session& session, const xdrive::Picture& before)
{
    xdrive::Deadline deadline(xdrive::milliseconds(60000));
    for (;;) {
        const xdrive::Picture& shot = session.settle();
        // When the minute runs out the last picture comes back although it equals before, so the
        // caller still has to compare the two.
        if (shot != before || deadline.passed()) return shot;
    }
}

std::string windowTitle(Session& session)
{
    Display* d = session.display().display();
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length counts 32-bit units, so up to 16384 bytes are read. A missing property also
    // returns Success, with data left null, and the title stays empty.
    if (XGetWindowProperty(d, session.window(), xdrive::atom(session.display(), "_NET_WM_NAME"), 0,
                           4096, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data)
        title.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return title;
}

std::string awaitTitle(Session& session, const std::function<bool(const std::string&)>& done,
                       int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::string title = windowTitle(session);
    // done is asked before the clock, so the title is tested at least once even with no seconds
    // left.
    while (!done(title) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        title = windowTitle(session);
    }
    return title;
}

} // namespace screen
