// Spawning, waiting for and ending child processes.
#include "xdriver/process.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace xdrive {
namespace {

// The '=' must follow the name at once, so DISPLAYS=1 is no match for DISPLAY. The size test comes
// first to keep that index inside the entry.
bool hasName(const std::string& entry, const std::string& name)
{
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
           entry[name.size()] == '=';
}

// The pointers lead into the given strings, which must outlive them unchanged; exec needs the
// closing null.
std::vector<char*> cStrings(const std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (const auto& s : strings) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

int openOutput(const std::string& path)
{
    const char* name = path.empty() ? "/dev/null" : path.c_str();
    // Close-on-exec keeps these descriptors out of the new program; the copies dup2 makes at 1 and
    // 2 do not inherit the flag and stay open.
    int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) failErrno("cannot open " + std::string(name));
    return fd;
}

// In the forked child: only calls that are safe between fork and exec.
[[noreturn]] void become(const SpawnPlan& plan, char** argv, char** envp, int out, int err)
{
    if (!plan.workdir.empty() && chdir(plan.workdir.c_str()) != 0) _exit(126);
    int nullIn = open("/dev/null", O_RDONLY);
    if (nullIn < 0 || dup2(nullIn, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    // Clearing the descriptor's flags lifts close-on-exec, so it reaches the new program under the
    // same number.
    if (plan.keepFd >= 0 && fcntl(plan.keepFd, F_SETFD, 0) != 0) _exit(126);
    // Returns only on failure. _exit then leaves without running the parent's exit handlers or
    // flushing its copied stdio buffers a second time.
    execvpe(argv[0], argv, envp);
    _exit(127);
}

// A descriptor that becomes readable when the process ends.
int watch(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

ExitStatus decode(int status)
{
    ExitStatus s;
    s.exited = WIFEXITED(status);
    s.code = s.exited ? WEXITSTATUS(status) : 0;
    s.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return s;
}

} // namespace

std::string tempFile(const std::string& stem)
{
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir ? dir : "/tmp") + "/" + stem + "-XXXXXX";
    // mkstemp writes the chosen name over the X's in path itself. The empty file stays, for the
    // caller to remove.
    int fd = mkstemp(path.data());
    if (fd < 0) failErrno("cannot create a file like " + path);
    close(fd);
    return path;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Environment::Environment()
{
    for (char** e = environ; *e != nullptr; ++e) entries_.emplace_back(*e);
}

void Environment::set(const std::string& name, const std::string& value)
{
    // Dropping the old entry first keeps one entry to a name.
    unset(name);
    entries_.push_back(name + "=" + value);
}

void Environment::unset(const std::string& name)
{
    std::erase_if(entries_, [&](const std::string& e) { return hasName(e, name); });
}

void Environment::unsetPrefix(const std::string& prefix)
{
    std::erase_if(entries_, [&](const std::string& e) { return e.starts_with(prefix); });
}

std::string ExitStatus::describe() const
{
    if (exited) return "exit status " + std::to_string(code);
    return "killed by signal " + std::to_string(signal);
}

Child::Child(const SpawnPlan& plan)
{
    if (plan.argv.empty()) fail("nothing to spawn");
    // Both arrays are built before the fork, because allocating memory in the child is not safe if
    // the parent has other threads.
    auto argv = cStrings(plan.argv);
    auto envp = cStrings(plan.environment.entries());
    int out = openOutput(plan.stdoutPath);
    int err = openOutput(plan.stderrPath);
    pid_ = fork();
    if (pid_ == 0) become(plan, argv.data(), envp.data(), out, err);
    // The closes may change errno, so fork's value is kept across them for the message.
    int forkErrno = errno;
    close(out);
    close(err);
    errno = forkErrno;
    if (pid_ < 0) failErrno("cannot fork for " + plan.argv[0]);
    pidfd_ = watch(pid_);
    if (pidfd_ < 0) {
        // A constructor that throws gets no destructor call, so the child must be ended and reaped
        // here.
        stop(SIGKILL);
        failErrno("cannot watch process " + std::to_string(pid_));
    }
}

Child::~Child()
{
    if (!status_) stop(SIGKILL);
    if (pidfd_ >= 0) close(pidfd_);
}

std::optional<ExitStatus> Child::wait(milliseconds timeout)
{
    // A process can be reaped only once, so later calls return the status kept from the first.
    if (status_) return status_;
    if (pidfd_ >= 0) { // without it (only while spawning fails) waitpid below blocks
        pollfd p{pidfd_, POLLIN, 0};
        Deadline deadline(timeout);
        int ready;
        // The time left is worked out anew after each interruption, so signals do not lengthen the
        // wait. A result of 0 is the timeout.
        do ready = poll(&p, 1, deadline.leftMs());
        while (ready < 0 && errno == EINTR);
        if (ready == 0) return std::nullopt;
    }
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) failErrno("cannot reap process " + std::to_string(pid_));
    status_ = decode(status);
    return status_;
}

ExitStatus Child::stop(int signal)
{
    // Once reaped, the pid may belong to another process, so no signal is sent then. Otherwise the
    // child has five seconds to end before SIGKILL.
    if (!status_) kill(pid_, signal);
    if (auto status = wait(std::chrono::seconds(5))) return *status;
    kill(pid_, SIGKILL);
    return *wait(std::chrono::hours(1));
}

} // namespace xdrive
