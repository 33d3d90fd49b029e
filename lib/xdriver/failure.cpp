// Failure reporting and deadlines.
#include "xdriver/failure.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace xdrive {

void fail(const std::string& what) { throw Failure(what); }

void failErrno(const std::string& what) { fail(what + ": " + std::strerror(errno)); }

int Deadline::leftMs() const
{
    auto left = std::chrono::duration_cast<milliseconds>(end_ - Clock::now()).count();
    // A deadline 30 days off gives 86400000, one day, which fits an int; one already past gives 0,
    // since poll() takes a negative timeout as no limit.
    return static_cast<int>(std::clamp<long long>(left, 0, 24 * 3600 * 1000));
}

} // namespace xdrive
