// How both command lines answer: a text on a stream, and the exit status that goes with it.
#pragma once

#include <cstdio>
#include <string_view>

namespace hl {

// Writes text to the stream as it is and returns status, for `return say(usage, stderr, 2)`.
inline int say(std::string_view text, std::FILE* to, int status)
{
    std::fwrite(text.data(), 1, text.size(), to);
    return status;
}

} // namespace hl
