// Whole files written and read by the tests, and the names in a folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hl::test {

// Writes the bytes as the whole file, made or emptied first; throws std::runtime_error when it
// cannot.
void writeFile(const std::filesystem::path& path, std::string_view bytes);
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// The whole content of the file; empty when it cannot be read.
[[nodiscard]] std::string readFile(const std::filesystem::path& path);

// Makes the folder and any folder above it that is missing.
void makeFolder(const std::filesystem::path& path);

// The names of the entries of a folder, sorted; none when it does not exist.
[[nodiscard]] std::vector<std::string> entryNames(const std::filesystem::path& dir);

} // namespace hl::test
