// The viewer under test as a child process, with its output captured to files.
#pragma once

#include "xdriver/process.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xdrive {

class Server;

struct Launch {
    Launch(std::string viewer, std::string folder, const Server* display,
           std::optional<std::string> searchPath = std::nullopt,
           std::vector<std::string> commandLine = {})
        : binary(std::move(viewer)), workdir(std::move(folder)), server(display),
          path(std::move(searchPath)), arguments(std::move(commandLine))
    {
    }
    std::string binary;                 // path of the viewer
    std::string workdir;                // the folder of data files it runs in
    const Server* server = nullptr;     // its DISPLAY; nullptr starts it with DISPLAY unset
    std::optional<std::string> path;    // replaces PATH when given
    std::vector<std::string> arguments; // the command line after the binary's name
};

// A running viewer; the destructor kills it if it is still running.
class Viewer {
  public:
    explicit Viewer(const Launch& launch);
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    [[nodiscard]] pid_t pid() const { return child_->pid(); }
    // nullopt while the viewer still runs when the timeout passes.
    std::optional<ExitStatus> waitExit(milliseconds timeout) { return child_->wait(timeout); }
    [[nodiscard]] bool running() { return child_->running(); }
    void kill();
    // What the viewer wrote so far.
    [[nodiscard]] std::string output() const;
    [[nodiscard]] std::string errors() const;

  private:
    std::string outPath_;
    std::string errPath_;
    std::unique_ptr<Child> child_;
};

} // namespace xdrive
