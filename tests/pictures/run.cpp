// The program runs as a child process of the driver library, its output captured to files.
#include "run.h"

#include "xdriver/process.h"

#include <chrono>

namespace pictest {

// Twenty pictures or so, each at least two settling intervals, under the sanitizers too.
constexpr std::chrono::minutes runTimeout{5};

Outcome runShots(const std::vector<std::string>& args)
{
    ScratchFolder io("hearthledger-pictures");
    xdrive::SpawnPlan plan;
    plan.argv = {HL_SHOTS};
    plan.argv.insert(plan.argv.end(), args.begin(), args.end());
    plan.stdoutPath = io.path("out");
    plan.stderrPath = io.path("err");
    xdrive::Child child(plan);
    Outcome outcome;
    if (auto status = child.wait(runTimeout); status && status->exited)
        outcome.status = status->code;
    outcome.out = xdrive::readFile(plan.stdoutPath);
    outcome.err = xdrive::readFile(plan.stderrPath);
    return outcome;
}

} // namespace pictest
