// Random data folders for the soak: every file the viewer reads, each missing, empty, short,
// long, a directory, or of full length with extreme or ordinary values.
#pragma once

#include <filesystem>
#include <random>

namespace routing {

// Makes the folder and writes a random set of the viewer's data files into it.
void writeRandomFolder(const std::filesystem::path& folder, std::mt19937_64& rng);

} // namespace routing
