// Running a program as a child process to its end, the one way the tests do: its output and
// errors captured, and limits that make a faulty program fail a test instead of blocking it.
#pragma once

#include <string>
#include <vector>

namespace hl::test {

// How the child starts; what is left at its default is the test's own or not limited.
struct RunOptions {
    std::string workdir;                  // the folder it runs in
    std::vector<std::string> environment; // each NAME=value set, each NAME without "=" unset
    unsigned seconds = 0;        // killed by SIGALRM when still running after this many seconds
    long long fileBytes = -1;    // each file it writes: a write beyond fails with EFBIG, as on a
                                 // full disk (SIGXFSZ is ignored), for root too
    long long addressBytes = -1; // its address space (RLIMIT_AS): an allocation past it fails
};

struct Outcome {
    int status = -1; // the exit status, or -1 when the program did not exit normally
    int signal = 0;  // the signal that ended it, when one did
    std::string out, err;
    // "exit status N" or "killed by signal N".
    [[nodiscard]] std::string describe() const;
};

// Runs argv[0] (a path) with the rest as its arguments, standard input empty, and waits for it.
// Throws std::runtime_error when the child cannot be made.
[[nodiscard]] Outcome run(const std::vector<std::string>& argv, const RunOptions& options = {});

} // namespace hl::test
