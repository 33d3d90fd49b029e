// Child processes of the driver: the X server and the viewer.
#pragma once

#include "xdriver/failure.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace xdrive {

// The environment a child starts with: the driver's own, changed by set() and unset().
class Environment {
  public:
    Environment();
    void set(const std::string& name, const std::string& value);
    void unset(const std::string& name);
    // Drops every variable whose name starts with the prefix.
    void unsetPrefix(const std::string& prefix);
    [[nodiscard]] const std::vector<std::string>& entries() const { return entries_; }

  private:
    std::vector<std::string> entries_; // "NAME=value"
};

// How a child ended, from its wait status.
struct ExitStatus {
    bool exited = false; // true: ended by exit() with code; false: killed by signal
    int code = 0;
    int signal = 0;
    [[nodiscard]] std::string describe() const;
};

struct SpawnPlan {
    std::vector<std::string> argv; // argv[0] is looked up in the child's PATH
    Environment environment;
    std::string workdir;    // empty: the driver's own
    std::string stdoutPath; // empty: /dev/null
    std::string stderrPath; // empty: /dev/null
    int keepFd = -1;        // a descriptor the child inherits, -1 for none
};

// A new empty file in TMPDIR (or /tmp) whose name starts with the stem; returns its path.
std::string tempFile(const std::string& stem);
// The whole content of a file, empty if it cannot be read.
std::string readFile(const std::string& path);

// One child process; the destructor kills and reaps it if it is still running.
class Child {
  public:
    explicit Child(const SpawnPlan& plan);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    [[nodiscard]] pid_t pid() const { return pid_; }
    // Waits for the child to end; nullopt if it is still running when the timeout passes.
    std::optional<ExitStatus> wait(milliseconds timeout);
    [[nodiscard]] bool running() { return !wait(milliseconds(0)); }
    // Ends the child with the signal (if it still runs) and reaps it.
    ExitStatus stop(int signal);

  private:
    pid_t pid_ = -1;
    int pidfd_ = -1; // readable once the child has ended
    std::optional<ExitStatus> status_;
};

} // namespace xdrive
