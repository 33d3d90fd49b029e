// The errors found in the sources or the folders, each "FILE:LINE: what is wrong" (or
// "FILE: what is wrong" where no line is to blame), printed together on the error stream.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace hl::tool {

struct Problems {
    std::vector<std::string> lines;

    void at(const std::string& file, int line, std::string_view what)
    {
        lines.push_back(file + ":" + std::to_string(line) + ": " + std::string(what));
    }
    void in(const std::string& file, std::string_view what)
    {
        lines.push_back(file + ": " + std::string(what));
    }
    [[nodiscard]] bool any() const { return !lines.empty(); }
    void print() const
    {
        for (const std::string& l : lines) std::fprintf(stderr, "%s\n", l.c_str());
    }
};

// "1 file", "2 files": a count and its unit, for the messages.
inline std::string count(long long n, std::string_view unit)
{
    return std::to_string(n) + " " + std::string(unit) + (n == 1 ? "" : "s");
}

} // namespace hl::tool
