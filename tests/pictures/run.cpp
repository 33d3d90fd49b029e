// The program runs as a child process through the support library, its output captured.
#include "run.h"

namespace pictest {

// Twenty pictures or so, each at least two settling intervals, under the sanitizers too.
constexpr unsigned runTimeoutSeconds = 5 * 60;

Outcome runShots(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{HL_SHOTS};
    argv.insert(argv.end(), args.begin(), args.end());
    hl::test::RunOptions options;
    options.seconds = runTimeoutSeconds;
    return hl::test::run(argv, options);
}

} // namespace pictest
