// Files through the standard streams.
#include "support/files.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hl::test {

void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is buffered, so a failure that shows only then still reaches the test
    // below.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    writeFile(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::string readFile(const std::filesystem::path& path)
{
    std::ostringstream s;
    // A file that cannot be opened gives no characters; the failure is set on the streams and not
    // looked at.
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
}

void makeFolder(const std::filesystem::path& path) { std::filesystem::create_directories(path); }

std::vector<std::string> entryNames(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a missing folder gives an iterator already at its end instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(dir, error))
        names.push_back(e.path().filename());
    // The order of a directory's entries is unspecified, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace hl::test
