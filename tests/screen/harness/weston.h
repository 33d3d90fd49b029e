// Debian's weston on its headless backend with Xwayland, in a runtime folder of its own: the X
// display that its Xwayland opens, found in weston's log, and the end of weston together with
// the processes it started, which outlive it.
#pragma once

#include "xdriver/xdriver.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace screen {

class Weston {
  public:
    // What is missing to run weston with Xwayland here, or nullopt when nothing is.
    static std::optional<std::string> missing();

    // Starts weston with the folder as XDG_RUNTIME_DIR and connects to its X display; throws
    // with weston's log when it does not come up.
    explicit Weston(const std::filesystem::path& runtime);
    ~Weston();
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    // The Xwayland display, through the driver's one connection to it.
    [[nodiscard]] xdrive::Server& server() { return *x_; }

  private:
    std::string waitForDisplay();
    void stop();

    std::string logPath_;
    std::unique_ptr<xdrive::Child> weston_;
    std::unique_ptr<xdrive::Server> x_;
};

// The processes whose parent is the given process, and theirs, from /proc.
std::vector<pid_t> descendants(pid_t parent);

} // namespace screen
