// Running hearthledger-shots as a process, and the temporary folders it is given.
#pragma once

#include <string>
#include <vector>

namespace pictest {

struct Outcome {
    int status = -1; // the exit status, or -1 when the program did not exit normally
    std::string out, err;
};

// Runs the program with these arguments and waits for it to end.
[[nodiscard]] Outcome runShots(const std::vector<std::string>& args);

// A temporary folder, removed with everything in it when the object goes.
class Scratch {
  public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    [[nodiscard]] std::string path(const std::string& name) const { return root_ + "/" + name; }
    [[nodiscard]] const std::string& root() const { return root_; }

  private:
    std::string root_;
};

// The names of the entries of a folder, sorted; none when it does not exist.
[[nodiscard]] std::vector<std::string> entries(const std::string& dir);

} // namespace pictest
