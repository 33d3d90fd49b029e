// The live tests' shared helpers.
#include "live.h"

#include "support/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace livetest {

// The step runs before the clock is read, so it is tried at least once even with a limitMs of 0.
// The bound is checked only between calls: a step that blocks is not cut short.
bool within(int limitMs, const std::function<bool()>& step)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        if (step()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

ExclusiveHolder::ExclusiveHolder(const std::string& path)
{
    int ready[2];
    if (::pipe(ready) != 0) throw std::runtime_error("pipe");
    pid = ::fork();
    if (pid == 0) {
        int fd = ::open(path.c_str(), O_RDONLY);
        // Without LOCK_NB the child waits here until a present holder lets go, and the parent
        // waits with it.
        char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    // The read returns once the child has answered, so the lock is held when the constructor ends.
    // A child that dies first closes the pipe and leaves 'n'.
    char ok = 'n';
    (void)!::read(ready[0], &ok, 1);
    ::close(ready[0]);
    EXPECT_EQ(ok, 'y') << "the holder could not lock " << path;
}

ExclusiveHolder::~ExclusiveHolder()
{
    // A failed fork leaves -1, and kill(-1) would signal every process the user may signal.
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

int runDataTool(const std::vector<std::string>& arguments, std::string* errors)
{
    std::vector<std::string> argv{HL_DATA_TOOL};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const hl::test::Outcome outcome = hl::test::run(argv);
    if (errors) *errors = outcome.err;
    return outcome.status;
}

} // namespace livetest
