// How a fuzz target stops on a broken invariant: a clear message, then abort, which libFuzzer
// reports as a crash and keeps the input for.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace hl::fuzz {

[[noreturn]] inline void breach(const std::string& what)
{
    std::fprintf(stderr, "INVARIANT BROKEN: %s\n", what.c_str());
    std::abort();
}

} // namespace hl::fuzz
