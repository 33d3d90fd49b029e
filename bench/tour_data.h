// The data folder of the tour: every file of every page, whole.
#pragma once

#include <filesystem>

namespace bench {

// Writes the 44 annual series files and the 11 balance files into dir.
void writeHousehold(const std::filesystem::path& dir);

} // namespace bench
