// The data tool run as a child process to import a workbook, watched without ever waiting:
// the viewer's loop calls pollImport once a pass until the child has ended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace hl::live {

// An import that runs longer is ended: well past what the tool's own bounds let a hostile
// workbook cost, far beyond a household's workbook.
constexpr std::int64_t importDeadlineNs = 30'000'000'000;
constexpr std::size_t keptErrorBytes = 64 * 1024; // of the child's error stream

enum class ImportState {
    running,
    succeeded,    // exit status 0
    refused,      // any other exit, or a signal; errors says why
    overran,      // past the deadline, killed and reaped
    couldNotStart // no data tool found, or the process could not be made; errors says why
};

struct ImportChild {
    pid_t pid = -1;
    int errorFd = -1;           // the read end of the child's error stream, non-blocking
    int exitFd = -1;            // the child's pidfd, readable once it has ended, or -1
    std::int64_t deadline = 0;  // CLOCK_MONOTONIC ns
    std::int64_t allowedNs = 0; // the time it was given
    bool killed = false;        // SIGKILL sent at the deadline, not yet reaped
    ImportState state = ImportState::couldNotStart;
    std::string name;   // the program's base name, which the messages made here start with
    std::string errors; // the first keptErrorBytes of the error stream
};

// The file name a program would run under: name in the folder of ownExe (the viewer's own
// executable), else the first executable regular file name in a folder of path (a PATH
// value; an empty item is the working folder). Empty when neither has one.
[[nodiscard]] std::string findProgram(std::string_view name, std::string_view ownExe,
                                      const char* path);

// findProgram for hearthledger-data, beside /proc/self/exe or on PATH.
[[nodiscard]] std::string findDataTool();

// Starts argv[0] (a file name, not looked up) with argv, standard input and output on
// /dev/null, the error stream into a pipe, every other descriptor closed, the signals at
// their defaults, in a process group of its own; deadlineNs from now it is ended, with its
// whole group. The state is running, or couldNotStart.
void startChild(ImportChild& child, const std::vector<std::string>& argv,
                std::int64_t deadlineNs = importDeadlineNs);

// startChild for "hearthledger-data import BOOK DIR" with the data tool findDataTool finds;
// when it finds none, errors says where it looked.
void startImport(ImportChild& child, const std::string& book, const std::string& dir);

// Reads what the error stream holds, reaps the child if it has ended, ends it at the
// deadline; never blocks. The state until the child is reaped is running; afterwards the
// result, which stays. The error stream's descriptor and the pidfd are closed once the child
// is reaped. The loop may poll both for input to learn of the child's end at once.
ImportState pollImport(ImportChild& child);

// Kills a running child and its group and reaps it (blocking only for the kill to take), for a
// viewer that closes while an import runs.
void endImport(ImportChild& child);

// The first line of the errors (the refusal's headline), without its '\n'.
[[nodiscard]] std::string_view firstLine(std::string_view errors);

// The CLOCK_MONOTONIC time in ns.
[[nodiscard]] std::int64_t monotonicNs();

} // namespace hl::live
