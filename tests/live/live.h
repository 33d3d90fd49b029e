// What the tests of the live workbook share besides the support library: a process that holds
// a folder's lock, the data tool run, and waiting on a condition with a bound rather than a
// guessed sleep.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace livetest {

// Calls step until it returns true, for at most limitMs; whether it did.
[[nodiscard]] bool within(int limitMs, const std::function<bool()>& step);

// A child process that holds an exclusive flock on the file or folder at path (as the data
// tool does on a folder for its whole run, and on the folder's set lock while it renames)
// until it is ended.
class ExclusiveHolder {
  public:
    explicit ExclusiveHolder(const std::string& path);
    ~ExclusiveHolder();
    ExclusiveHolder(const ExclusiveHolder&) = delete;
    ExclusiveHolder& operator=(const ExclusiveHolder&) = delete;

  private:
    pid_t pid = -1;
};

// The exit status of the data tool run with the arguments (through the support library), its
// error stream into errors.
int runDataTool(const std::vector<std::string>& arguments, std::string* errors = nullptr);

} // namespace livetest
