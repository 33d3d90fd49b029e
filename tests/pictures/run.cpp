// The program runs as a child process of the driver library, its output captured to files.
#include "run.h"

#include "xdriver/process.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace pictest {
namespace fs = std::filesystem;

// Twenty pictures or so, each at least two settling intervals, under the sanitizers too.
constexpr std::chrono::minutes runTimeout{5};

Outcome runShots(const std::vector<std::string>& args)
{
    Scratch io;
    xdrive::SpawnPlan plan;
    plan.argv = {HL_SHOTS};
    plan.argv.insert(plan.argv.end(), args.begin(), args.end());
    plan.stdout_path = io.path("out");
    plan.stderr_path = io.path("err");
    xdrive::Child child(plan);
    Outcome outcome;
    if (auto status = child.wait(runTimeout); status && status->exited)
        outcome.status = status->code;
    outcome.out = xdrive::read_file(plan.stdout_path);
    outcome.err = xdrive::read_file(plan.stderr_path);
    return outcome;
}

Scratch::Scratch()
{
    std::string pattern = (fs::temp_directory_path() / "hearthledger-pictures-XXXXXX").string();
    if (!mkdtemp(pattern.data())) xdrive::fail_errno("cannot make a folder like " + pattern);
    root_ = pattern;
}

Scratch::~Scratch()
{
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::vector<std::string> entries(const std::string& dir)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& e : fs::directory_iterator(dir, error)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace pictest
