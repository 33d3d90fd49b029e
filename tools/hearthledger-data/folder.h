// The folders the tool reads and writes: data files read through the viewer's own reader,
// and a set of files put into a folder all together or not at all.
#pragma once

#include "problems.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hl::tool {

[[nodiscard]] std::string inFolder(const std::string& dir, std::string_view name);
[[nodiscard]] bool isFolder(const std::string& path);
[[nodiscard]] bool exists(const std::string& path);

struct Held {
    enum State { missing, unreadable, read } state = missing;
    std::string why;                  // the system's reason when unreadable
    std::vector<std::int32_t> values; // the first whole values, at most the limit asked for
    long long bytes = 0;              // the size of the file
};

// Up to limit whole values of the data file at path, read with getInt as the viewer reads.
[[nodiscard]] Held readData(const std::string& path, int limit);

struct OutFile {
    std::string name;  // a plain file name inside the folder
    std::string bytes; // the whole content
};

// Writes every file to a temporary name in dir and renames them into place only when all
// were written; dir is made if it is missing. On failure nothing of dir has changed but
// for a folder made and left empty, and the reason is added to problems.
[[nodiscard]] bool writeFolder(const std::string& dir, const std::vector<OutFile>& files,
                               Problems& problems);

} // namespace hl::tool
