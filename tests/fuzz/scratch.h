// The folder a fuzz target works in: one per process, under TMPDIR, removed at exit; and the
// files of one input written into it.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace hl::fuzz {

// File name to whole content.
using Files = std::map<std::string, std::string>;

// The process's scratch folder, made on first use.
[[nodiscard]] const std::filesystem::path& scratch();

// Empties dir (making it when missing) and writes files into it.
void writeFolder(const std::filesystem::path& dir, const Files& files);

} // namespace hl::fuzz
