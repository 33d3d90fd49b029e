// Process and folder helpers of the tool tests.
#include "tool.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tooltest {
namespace fs = std::filesystem;

namespace {

// Forks a child that sends its output to two scratch files, sets its limits and becomes the tool;
// the parent waits and then reads the files. Files, unlike pipes, cannot fill up and block the
// tool while the parent waits. A negative limit or 0 seconds means none.
Outcome run(const std::vector<std::string>& args, long long fileBytes, unsigned seconds = 0,
            long long addressBytes = -1)
{
    ScratchFolder io("hearthledger-data-test");
    std::string out = io.path("out"), err = io.path("err");
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(HL_DATA_TOOL)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // _exit leaves the test process's exit handlers and copied stream buffers alone. The codes
        // 124 to 127 tell which step before the tool failed, and reach the caller as the status.
        if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(126);
        struct rlimit limit {
            static_cast<rlim_t>(fileBytes), static_cast<rlim_t>(fileBytes)
        };
        // An ignored signal stays ignored across execv, so the tool sees a failed write instead of
        // being killed. The limit also holds for the out and err files.
        if (fileBytes >= 0 &&
            (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0))
            _exit(125);
        struct rlimit address {
            static_cast<rlim_t>(addressBytes), static_cast<rlim_t>(addressBytes)
        };
        if (addressBytes >= 0 && setrlimit(RLIMIT_AS, &address) != 0) _exit(124);
        if (seconds) alarm(seconds); // kept across execv
        execv(HL_DATA_TOOL, argv.data());
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    Outcome r;
    // A tool ended by a signal, as by the alarm, has no exit status and gives -1.
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

} // namespace

Outcome runTool(const std::vector<std::string>& args) { return run(args, -1); }

Outcome runToolLimited(const std::vector<std::string>& args, long long fileBytes)
{
    return run(args, fileBytes);
}

Outcome runToolWithin(const std::vector<std::string>& args, unsigned seconds)
{
    return run(args, -1, seconds);
}

Outcome runToolInMemory(const std::vector<std::string>& args, long long addressBytes,
                        unsigned seconds)
{
    return run(args, -1, seconds, addressBytes);
}

std::map<std::string, Entry> snapshot(const std::string& dir)
{
    std::map<std::string, Entry> out;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name == ".hearthledger-set.lock" || name == ".hearthledger-source") continue;
        struct stat st {};
        stat(e.path().c_str(), &st);
        // The change time moves even when a file is rewritten with the same bytes.
        std::int64_t changed = st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
        out[name] = {e.is_regular_file() ? readFile(e.path().string()) : "", st.st_ino, changed};
    }
    return out;
}

std::map<std::string, std::string> contents(const std::string& dir)
{
    std::map<std::string, std::string> out;
    // Inode and time are dropped, so that two different folders can compare equal.
    for (const auto& [name, entry] : snapshot(dir)) out[name] = entry.bytes;
    return out;
}

} // namespace tooltest
