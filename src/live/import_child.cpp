// The import child: posix_spawn with its error stream into a pipe, and a poll that reads the
// pipe, reaps with WNOHANG and kills at the deadline, so that the loop's pass never waits.
#include "live/import_child.h"

#include "live/own_cache.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// Runs the data tool as a child process and follows it to its end through one ImportChild record.
// startImport finds the tool and startChild spawns it, leaving the record either running or with
// the reason in errors. Repeated calls of pollImport then collect its messages, reap it and
// enforce the deadline without blocking, while endImport kills it and waits. Both finish through
// the same step, which closes the descriptors and turns the exit status into the final state.
extern char** environ;

namespace hl::live {
namespace {

constexpr std::string_view dataToolName = "hearthledger-data";

// The regular-file test matters because a folder also passes access with X_OK when it can be
// searched.
bool isExecutableFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string nameOf(const std::string& program) { return program.substr(program.rfind('/') + 1); }

void closeErrors(ImportChild& child)
{
    if (child.errorFd >= 0) ::close(child.errorFd);
    child.errorFd = -1;
}

void closeExit(ImportChild& child)
{
    if (child.exitFd >= 0) ::close(child.exitFd);
    child.exitFd = -1;
}

// Takes what the pipe holds now; closes it at its end.
void drainErrors(ImportChild& child)
{
    while (child.errorFd >= 0) {
        pollfd p{child.errorFd, POLLIN, 0};
        // With a timeout of 0, an empty pipe returns at once and is left open for the next poll.
        if (::poll(&p, 1, 0) <= 0) return;
        char buffer[4096];
        ssize_t n = ::read(child.errorFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {
            closeErrors(child);
            return;
        }
        // Reading goes on when the kept text is full and the rest is dropped, since a child facing
        // a full pipe would block in its write. The room cannot wrap below zero, as no append here
        // exceeds it.
        std::size_t room = keptErrorBytes - child.errors.size();
        child.errors.append(buffer, std::min(room, static_cast<std::size_t>(n)));
    }
}

void finish(ImportChild& child, int status, bool statusKnown)
{
    const std::string& name = child.name;
    // The child may have written between the last drain and its exit, so the pipe is read once
    // more before it is closed.
    drainErrors(child);
    closeErrors(child);
    closeExit(child);
    child.pid = -1;
    // Asked before the status, which after a kill would at best name the signal sent from here.
    if (child.killed) {
        child.state = ImportState::overran;
        // Whole seconds are shown as such and other limits in milliseconds: 2'000'000'000 gives "2
        // s", 1'500'000'000 gives "1500 ms".
        std::string allowed = child.allowedNs % 1'000'000'000 == 0
                                  ? std::to_string(child.allowedNs / 1'000'000'000) + " s"
                                  : std::to_string(child.allowedNs / 1'000'000) + " ms";
        child.errors = name + ": ran past " + allowed + " and was ended\n" + child.errors;
        // The cut falls on the end of the child's own text, because the line saying why it was
        // ended stands first.
        child.errors.resize(std::min(child.errors.size(), keptErrorBytes));
    } else if (!statusKnown) {
        // Someone else reaped it (the viewer's SIGCHLD ignored): whether it ended well is lost.
        child.state = ImportState::refused;
        child.errors = name + ": its exit status was lost\n" + child.errors;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        child.state = ImportState::succeeded;
    } else {
        child.state = ImportState::refused;
        // The child's own messages are preferred; a silent exit with status 3 gives "ended with
        // status 3" after its name.
        if (child.errors.empty())
            child.errors =
                WIFEXITED(status)
                    ? name + ": ended with status " + std::to_string(WEXITSTATUS(status)) + "\n"
                    : name + ": ended by signal " + std::to_string(WTERMSIG(status)) + "\n";
    }
}

// The viewer's own executable, whose folder is the first place for the data tool.
std::string ownExecutable()
{
    char exe[4096];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    return n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : std::string();
}

// Ends the child and every process of its group: a tool that left children behind leaves
// none at its deadline. The child, not yet reaped, keeps the group's id from being reused.
void killGroup(pid_t pid)
{
    if (::kill(-pid, SIGKILL) != 0) ::kill(pid, SIGKILL);
}

} // namespace

std::int64_t monotonicNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Looks beside the running executable first, then through the folders of path in order, and
// returns an empty string when neither has the program. A null path skips the second search.
std::string findProgram(std::string_view name, std::string_view ownExe, const char* path)
{
    std::size_t slash = ownExe.rfind('/');
    if (slash != ownExe.npos) {
        std::string beside = std::string(ownExe.substr(0, slash + 1)) + std::string(name);
        if (isExecutableFile(beside)) return beside;
    }
    std::string_view folders = path ? path : "";
    while (path) {
        std::size_t colon = folders.find(':');
        std::string_view folder = folders.substr(0, colon);
        // An empty element stands for the current folder: "/a::/b" tries /a, then the current
        // folder, then /b.
        std::string candidate =
            folder.empty() ? std::string(name) : std::string(folder) + "/" + std::string(name);
        if (isExecutableFile(candidate)) return folder.empty() ? "./" + candidate : candidate;
        if (colon == folders.npos) break;
        folders.remove_prefix(colon + 1);
    }
    return {};
}

std::string findDataTool()
{
    return findProgram(dataToolName, ownExecutable(), std::getenv("PATH"));
}

void startChild(ImportChild& child, const std::vector<std::string>& argv, std::int64_t deadlineNs)
{
    child = ImportChild{};
    const std::string& program = argv.empty() ? std::string() : argv.front();
    child.name = nameOf(program);
    int pipe[2];
    if (program.empty() || ::pipe2(pipe, O_CLOEXEC) != 0) {
        child.errors =
            program.empty()
                ? std::string(dataToolName) + ": not found beside the viewer nor on PATH\n"
                : child.name + ": cannot start " + program + ": " + std::strerror(errno) + "\n";
        return;
    }
    // Only the viewer's end is non-blocking: the child writes its messages as to a terminal.
    ::fcntl(pipe[0], F_SETFL, ::fcntl(pipe[0], F_GETFL) | O_NONBLOCK);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    ::posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    // A group of its own, so that the deadline ends whatever the child started too.
    ::posix_spawnattr_setpgroup(&attributes, 0);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                POSIX_SPAWN_SETPGROUP);

    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    int err = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, args.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    ::close(pipe[1]);
    if (err != 0) {
        ::close(pipe[0]);
        child.errors = child.name + ": cannot start " + program + ": " + std::strerror(err) + "\n";
        return;
    }
    child.pid = pid;
    child.errorFd = pipe[0];
    // The pipe's end comes a moment before the child can be reaped; the pidfd, where the
    // kernel has them, says when it can. (By the system call: Debian 12's C library declares
    // pidfd_open without C linkage.)
    child.exitFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    child.allowedNs = deadlineNs;
    child.deadline = monotonicNs() + deadlineNs;
    child.state = ImportState::running;
}

void startImport(ImportChild& child, const std::string& book, const std::string& dir)
{
    std::string tool = findDataTool();
    if (tool.empty()) {
        startChild(child, {});
        const std::string own = ownExecutable();
        const char* path = std::getenv("PATH");
        child.errors = std::string(dataToolName) + ": not found beside the viewer (in " +
                       own.substr(0, own.rfind('/') + 1) + ") nor on PATH (" +
                       (path ? path : "not set") + ")\n";
        return;
    }
    // The viewer's own cache holds a copy of the workbook: its import need not reach the disk.
    if (isOwnCacheFolder(dir))
        startChild(child, {tool, "import", "--cache", book, dir});
    else
        startChild(child, {tool, "import", book, dir});
}

ImportState pollImport(ImportChild& child)
{
    if (child.state != ImportState::running) return child.state;
    drainErrors(child);
    int status = 0;
    pid_t reaped = ::waitpid(child.pid, &status, WNOHANG);
    if (reaped == 0 && !child.killed && monotonicNs() >= child.deadline) {
        killGroup(child.pid);
        child.killed = true;
        reaped = ::waitpid(child.pid, &status, WNOHANG);
    }
    if (reaped == child.pid || (reaped < 0 && errno == ECHILD))
        finish(child, status, reaped == child.pid);
    return child.state;
}

void endImport(ImportChild& child)
{
    if (child.state != ImportState::running) return;
    if (!child.killed) killGroup(child.pid);
    child.killed = true;
    int status = 0;
    pid_t reaped;
    while ((reaped = ::waitpid(child.pid, &status, 0)) < 0 && errno == EINTR) {
    }
    finish(child, status, reaped == child.pid);
}

// Without a line break find gives npos, and the whole text is returned.
std::string_view firstLine(std::string_view errors) { return errors.substr(0, errors.find('\n')); }

} // namespace hl::live
