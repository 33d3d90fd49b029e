// A zip archive made in memory with libzip, its entries in the order given.
#pragma once

#include <string>
#include <vector>

namespace hl::tool {

struct ZipEntry {
    std::string name;    // "content.xml", "META-INF/manifest.xml"
    std::string bytes;   // the whole content
    bool stored = false; // kept uncompressed (an ODF mimetype); deflated otherwise
};

// The bytes of the archive into archive; false, with libzip's reason in why, when it fails.
[[nodiscard]] bool zipArchive(const std::vector<ZipEntry>& entries, std::string& archive,
                              std::string& why);

} // namespace hl::tool
