// Files and folders by path, as every floor names them: a name in a folder, whether a path is
// a folder or names anything at all, and a file to be written whole, by its name and bytes.
#pragma once

#include <string>
#include <string_view>

namespace hl::tool {

[[nodiscard]] std::string inFolder(const std::string& dir, std::string_view name);
[[nodiscard]] bool isFolder(const std::string& path);
[[nodiscard]] bool pathExists(const std::string& path); // anything at all, a link followed

// A file to be written into a folder: a data file the rules made, or a source of an export.
struct OutFile {
    std::string name;  // a plain file name inside the folder
    std::string bytes; // the whole content
};

} // namespace hl::tool
