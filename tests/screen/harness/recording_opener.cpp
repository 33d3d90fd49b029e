// The recording opener and the process checks, from /proc.
#include "recording_opener.h"

#include "support/files.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace screen {
namespace {

std::vector<pid_t> processes()
{
    std::vector<pid_t> pids;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") == std::string::npos)
            pids.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return pids;
}

// Waits until the process has ended; it need not be our child.
void waitExit(pid_t pid, const xdrive::Deadline& deadline)
{
    // A pidfd turns readable when its process ends, which works for processes that waitpid cannot
    // wait for, and it stays bound to this one even if the number is reused.
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return; // already gone
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, deadline.leftMs()) < 0 && errno == EINTR) {
    }
    close(fd);
}

} // namespace

Opener::Opener() : scratch_("hl-opener"), dir_(scratch_.root())
{
    record_ = dir_ / "launches";
    gate_ = dir_ / "gate";
    // The record has to exist before the first launch: waitRecorded puts its watch on this file.
    std::ofstream(record_).flush();
    const std::filesystem::path script = dir_ / "xdg-open";
    {
        // A held run waits for the hold to be lifted, at most half a minute, then ends.
        std::ofstream out(script);
        // Run with a and b it appends [a][b]; with no arguments it appends an empty line, which
        // still counts as a launch. The record comes before the gate, so a held run is already
        // seen by waitRecorded.
        out << "#!/bin/sh\n"
               "# Records one launch: every argument in brackets, on one line.\n"
               "line=''\n"
               "for a in \"$@\"; do line=\"$line[$a]\"; done\n"
               "printf '%s\\n' \"$line\" >> '"
            << record_.string()
            << "'\n"
               "n=0\n"
               "while [ -e '"
            << gate_.string()
            << "' ] && [ $n -lt 600 ]; do sleep 0.05; n=$((n + 1)); done\n"
               "exit 0\n";
        if (!out) xdrive::fail("cannot write " + script.string());
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

Opener::~Opener() { release(); }

// running() finds the runs by this exact value, so the viewer has to be started with it unaltered.
std::string Opener::path() const { return dir_.string() + ":/usr/bin:/bin"; }

std::vector<std::string> Opener::launches() const
{
    std::vector<std::string> lines;
    std::istringstream in(hl::test::readFile(record_));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Opener::waitRecorded(std::size_t n, xdrive::milliseconds timeout)
{
    xdrive::Deadline deadline(timeout);
    int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0) xdrive::failErrno("cannot watch the launch record");
    // The watch is set before the record is first counted, so a launch between a count and the
    // poll leaves an event and is not slept through.
    inotify_add_watch(watch, record_.c_str(), IN_MODIFY | IN_CLOSE_WRITE);
    while (launches().size() < n && !deadline.passed()) {
        pollfd p{watch, POLLIN, 0};
        if (poll(&p, 1, deadline.leftMs()) > 0) {
            char events[4096];
            // Events left in the queue would make the next poll return at once; the descriptor
            // does not block, so the read ends when the queue is empty.
            while (read(watch, events, sizeof events) > 0) {
            }
        }
    }
    close(watch);
    return launches().size() >= n;
}

bool Opener::waitFinished(pid_t viewer, xdrive::milliseconds timeout)
{
    xdrive::Deadline deadline(timeout);
    for (pid_t pid : running(viewer)) waitExit(pid, deadline);
    // A fresh scan, so a run started since the first one also gives false.
    return running(viewer).empty();
}

bool Opener::waitFor(std::size_t n, pid_t viewer, xdrive::milliseconds timeout)
{
    // Every run started before the n-th was recorded has been forked by then.
    return waitRecorded(n, timeout) && waitFinished(viewer, timeout);
}

std::vector<pid_t> Opener::running(pid_t viewer) const
{
    // The environment is inherited, so this also finds the script's sleep and a child the viewer
    // has forked that has not yet become the script.
    const std::string mark = "PATH=" + path();
    std::vector<pid_t> found;
    for (pid_t pid : processes()) {
        if (pid == viewer || pid == getpid()) continue;
        std::string environ = hl::test::readFile("/proc/" + std::to_string(pid) + "/environ");
        std::istringstream entries(environ);
        for (std::string entry; std::getline(entries, entry, '\0');)
            if (entry == mark) {
                found.push_back(pid);
                break;
            }
    }
    return found;
}

void Opener::hold() { std::ofstream(gate_).flush(); }

void Opener::release()
{
    // release() also runs in the destructor, with or without a hold, so an error must not throw.
    std::error_code ignored;
    std::filesystem::remove(gate_, ignored);
}

std::vector<pid_t> zombieChildren(pid_t parent)
{
    std::vector<pid_t> zombies;
    for (pid_t pid : processes()) {
        std::string stat = hl::test::readFile("/proc/" + std::to_string(pid) + "/stat");
        // "pid (name) state ppid ...": the name may hold anything, so read after its last ')'.
        auto closeParen = stat.rfind(')');
        if (closeParen == std::string::npos) continue;
        std::istringstream rest(stat.substr(closeParen + 1));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        // Ended processes stay listed in /proc until their parent reaps them, with state Z.
        if (ppid == parent && state == 'Z') zombies.push_back(pid);
    }
    return zombies;
}

} // namespace screen
