// The child made with fork and execv, its limits set between the two, its output in files of
// a scratch folder read back once it has ended.
#include "support/process.h"

#include "support/files.h"
#include "support/scratch.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hl::test {
namespace {

bool limit(int resource, long long bytes)
{
    const struct rlimit value {
        static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)
    };
    return bytes < 0 || setrlimit(resource, &value) == 0;
}

// In the child: the streams, the folder and the environment, the limits, then the program; an
// exit status of 123 to 127 says which step failed.
[[noreturn]] void becomeChild(const std::vector<std::string>& argv, const RunOptions& options,
                              const std::string& out, const std::string& err)
{
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int none = ::open("/dev/null", O_RDONLY);
    if (none < 0 || ::dup2(none, STDIN_FILENO) < 0 || !std::freopen(out.c_str(), "w", stdout) ||
        !std::freopen(err.c_str(), "w", stderr))
        _exit(126);
    if (!options.workdir.empty() && ::chdir(options.workdir.c_str()) != 0) _exit(123);
    for (const std::string& entry : options.environment) {
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos)
            ::unsetenv(entry.c_str());
        else
            ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
    if (options.fileBytes >= 0 &&
        (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || !limit(RLIMIT_FSIZE, options.fileBytes)))
        _exit(125);
    if (!limit(RLIMIT_AS, options.addressBytes)) _exit(124);
    if (options.seconds) alarm(options.seconds); // kept across execv
    execv(args[0], args.data());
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
    std::fflush(nullptr); // nothing buffered in this process is written twice
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot fork to run " + argv[0]);
    if (pid == 0) becomeChild(argv, options, out, err);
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
