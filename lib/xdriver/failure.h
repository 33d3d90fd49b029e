// How the driver reports what did not happen, and the deadlines its waits give up at.
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>

namespace xdrive {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Every failure of the driver is loud: it throws this with a sentence saying what went wrong.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& what);
// As fail(), with the text of the current errno appended.
[[noreturn]] void failErrno(const std::string& what);

// The moment after which a wait gives up.
class Deadline {
  public:
    explicit Deadline(milliseconds timeout) : end_(Clock::now() + timeout) {}
    [[nodiscard]] bool passed() const { return Clock::now() >= end_; }
    // Whole milliseconds left, 0 once passed; suits poll().
    [[nodiscard]] int leftMs() const;

  private:
    Clock::time_point end_;
};

} // namespace xdrive
