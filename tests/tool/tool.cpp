// The tool run through the support library, and the folder helpers of the tool tests.
#include "tool.h"

#include <filesystem>
#include <sys/stat.h>

namespace tooltest {
namespace fs = std::filesystem;

namespace {

// Limits a caller leaves unset keep the defaults of RunOptions.
Outcome runWith(const std::vector<std::string>& args, const hl::test::RunOptions& options)
{
    std::vector<std::string> argv{HL_DATA_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    return hl::test::run(argv, options);
}

} // namespace

Outcome runTool(const std::vector<std::string>& args) { return runWith(args, {}); }

Outcome runToolLimited(const std::vector<std::string>& args, long long fileBytes)
{
    hl::test::RunOptions options;
    options.fileBytes = fileBytes;
    return runWith(args, options);
}

Outcome runToolWithin(const std::vector<std::string>& args, unsigned seconds)
{
    hl::test::RunOptions options;
    options.seconds = seconds;
    return runWith(args, options);
}

Outcome runToolInMemory(const std::vector<std::string>& args, long long addressBytes,
                        unsigned seconds)
{
    hl::test::RunOptions options;
    options.seconds = seconds;
    options.addressBytes = addressBytes;
    return runWith(args, options);
}

std::map<std::string, Entry> snapshot(const std::string& dir)
{
    std::map<std::string, Entry> out;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // Whole names are compared, so a leftover such as .hearthledger-source.tmp still shows in
        // the snapshot.
        if (name == ".hearthledger-set.lock" || name == ".hearthledger-source") continue;
        // stat follows a link, so inode and time are its target's; on a dangling link it fails,
        // and the zeroed st gives 0 for both.
        struct stat st {};
        stat(e.path().c_str(), &st);
        // Change time also moves on a chmod, which modification time does not; 2 s and 5 ns give
        // 2000000005.
        std::int64_t changed = st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
        // Only regular files are read: opening a FIFO could block, so it counts as empty, as a
        // folder does.
        out[name] = {e.is_regular_file() ? readFile(e.path().string()) : "", st.st_ino, changed};
    }
    return out;
}

// Without inode and change time, folders written by separate imports can compare equal.
std::map<std::string, std::string> contents(const std::string& dir)
{
    std::map<std::string, std::string> out;
    for (const auto& [name, entry] : snapshot(dir)) out[name] = entry.bytes;
    return out;
}

} // namespace tooltest
