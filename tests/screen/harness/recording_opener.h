// A recording stand-in for the desktop's URL opener, put first on the viewer's PATH: each run
// appends its arguments as one line, and can be held open until the test lets it go. Also the
// checks on the processes the launches leave behind.
#pragma once

#include "support/scratch.h"
#include "xdriver/failure.h"

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace screen {

class Opener {
  public:
    Opener();  // a folder with the "xdg-open" script and its empty record
    ~Opener(); // lifts any hold and removes the folder
    Opener(const Opener&) = delete;
    Opener& operator=(const Opener&) = delete;

    // The PATH the viewer runs with: the script's folder first.
    [[nodiscard]] std::string path() const;

    // One line per run, each argument in brackets: "[https://...]" for a single argument.
    [[nodiscard]] std::vector<std::string> launches() const;
    // Waits until at least n runs have been recorded and then until no run started by the viewer
    // is still going; false if that has not happened when the timeout passes.
    bool waitFor(std::size_t n, pid_t viewer, xdrive::milliseconds timeout);
    // Waits until at least n runs have been recorded.
    bool waitRecorded(std::size_t n, xdrive::milliseconds timeout);
    // Waits until no run started by the viewer is still going.
    bool waitFinished(pid_t viewer, xdrive::milliseconds timeout);
    // Runs that still go: processes other than the viewer that carry the script's PATH.
    [[nodiscard]] std::vector<pid_t> running(pid_t viewer) const;

    // While held, every run waits after recording until release() (at most half a minute).
    void hold();
    void release();

  private:
    hl::test::ScratchFolder scratch_;
    std::filesystem::path dir_;
    std::filesystem::path record_;
    std::filesystem::path gate_;
};

// Children of the process that have ended and are not yet reaped.
[[nodiscard]] std::vector<pid_t> zombieChildren(pid_t parent);

} // namespace screen
