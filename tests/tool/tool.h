// Running hearthledger-data as a process, and the folders the tests give it: a fresh
// temporary folder per test, files written and read whole, and a folder's snapshot.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tooltest {

struct Outcome {
    int status = -1; // the exit status, or -1 when the tool did not exit normally
    std::string out, err;
};

// Runs the tool with these arguments and waits for it.
Outcome runTool(const std::vector<std::string>& args);

// Runs the tool as runTool does, each file it writes limited to fileBytes: a write beyond
// fails with EFBIG as on a full disk (SIGXFSZ is ignored), for root too.
Outcome runToolLimited(const std::vector<std::string>& args, long long fileBytes);

// Runs the tool as runTool does, killed by SIGALRM when it has not ended after seconds (its
// status is then -1): for inputs on which a faulty tool would block.
Outcome runToolWithin(const std::vector<std::string>& args, unsigned seconds);

// A temporary folder, removed with everything in it at the end of the test.
class Scratch {
  public:
    Scratch();
    explicit Scratch(const std::string& base); // inside the folder base
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    [[nodiscard]] std::string path(const std::string& name) const { return root + "/" + name; }

  private:
    std::string root;
};

void writeFile(const std::string& path, const std::string& bytes);
[[nodiscard]] std::string readFile(const std::string& path);
void makeFolder(const std::string& path);

// The names of the entries of a folder, with each entry's content, inode and change time:
// equal snapshots mean nothing in the folder was written, replaced, added or removed.
struct Entry {
    std::string bytes;
    std::uint64_t inode;
    std::int64_t changed; // nanoseconds
    bool operator==(const Entry&) const = default;
};
[[nodiscard]] std::map<std::string, Entry> snapshot(const std::string& dir);

// The names of the entries of a folder with each entry's content.
[[nodiscard]] std::map<std::string, std::string> contents(const std::string& dir);

// The signed 32-bit big-endian values of a data file's bytes.
[[nodiscard]] std::vector<std::int32_t> values(const std::string& bytes);

// Big-endian bytes of the values, written the way the data files hold them.
[[nodiscard]] std::string bytesOf(const std::vector<std::int32_t>& vs);

} // namespace tooltest
