// The child made with fork and execve, its streams, folder and limits set between the two, its
// output in files of a scratch folder read back once it has ended. Everything the child needs
// is made before the fork: a test may run programs from two threads at once, and a child of a
// process with threads may only make async-signal-safe calls before it execs.
#include "support/process.h"

#include "support/files.h"
#include "support/scratch.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace hl::test {
namespace {

// The child's environment: this process's, with the options' entries set or unset.
std::vector<std::string> environmentOf(const std::vector<std::string>& changes)
{
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) entries.emplace_back(*e);
    for (const std::string& change : changes) {
        const std::string name = change.substr(0, change.find('='));
        std::erase_if(entries, [&](const std::string& entry) {
            return entry.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (change.find('=') != std::string::npos) entries.push_back(change);
    }
    return entries;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

bool limit(int resource, long long bytes)
{
    const struct rlimit value {
        static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)
    };
    return bytes < 0 || setrlimit(resource, &value) == 0;
}

bool redirect(const char* path, int flags, int fd)
{
    const int opened = ::open(path, flags, 0644);
    return opened >= 0 && ::dup2(opened, fd) >= 0 && ::close(opened) == 0;
}

// In the child, async-signal-safe calls only: the streams, the folder, the limits, then the
// program; an exit status of 123 to 127 says which step failed.
[[noreturn]] void becomeChild(char* const* argv, char* const* envp, const RunOptions& options,
                              const char* out, const char* err)
{
    constexpr int written = O_WRONLY | O_CREAT | O_TRUNC;
    if (!redirect("/dev/null", O_RDONLY, STDIN_FILENO) || !redirect(out, written, STDOUT_FILENO) ||
        !redirect(err, written, STDERR_FILENO))
        _exit(126);
    if (!options.workdir.empty() && ::chdir(options.workdir.c_str()) != 0) _exit(123);
    if (options.fileBytes >= 0 &&
        (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || !limit(RLIMIT_FSIZE, options.fileBytes)))
        _exit(125);
    if (!limit(RLIMIT_AS, options.addressBytes)) _exit(124);
    if (options.seconds) alarm(options.seconds); // kept across execve
    execve(argv[0], argv, envp);
    _exit(127);
}

} // namespace

std::string Outcome::describe() const
{
    if (signal) return "killed by signal " + std::to_string(signal);
    return "exit status " + std::to_string(status);
}

Outcome run(const std::vector<std::string>& argv, const RunOptions& options)
{
    if (argv.empty()) throw std::runtime_error("no program to run");
    ScratchFolder io("hearthledger-run");
    const std::string out = io.path("out"), err = io.path("err");
    std::vector<std::string> args = argv, environment = environmentOf(options.environment);
    const std::vector<char*> argPointers = pointersTo(args), envPointers = pointersTo(environment);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot fork to run " + argv[0]);
    if (pid == 0)
        becomeChild(argPointers.data(), envPointers.data(), options, out.c_str(), err.c_str());
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("cannot wait for " + argv[0]);
    Outcome r;
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    r.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

} // namespace hl::test
