// What the process holds: its open file descriptors and the bytes of heap in use.
#pragma once

#include <cstddef>

namespace routing {

[[nodiscard]] int openDescriptors(); // entries of /proc/self/fd, not counting the one reading it

// Bytes allocated and not yet freed: the sanitizer's count in a sanitizer build, otherwise
// the C library's (which counts blocks held in its per-thread cache as in use, so the soak
// runs with that cache turned off).
[[nodiscard]] std::size_t heapInUse();
[[nodiscard]] bool heapCountIsExact();

} // namespace routing
