// Fixture files in a scratch working directory.
#include "files.h"

#include <fstream>
#include <unistd.h>

namespace hl::test {

ScratchDir::ScratchDir() : old_(std::filesystem::current_path())
{
    // mkdtemp overwrites the six X's in place with the name it chose, so the template has to be a
    // writable string of its own.
    std::string templ = (std::filesystem::temp_directory_path() / "hl-unit-XXXXXX").string();
    dir_ = mkdtemp(templ.data());
    std::filesystem::current_path(dir_);
}

ScratchDir::~ScratchDir()
{
    // Step out first: the folder about to be removed must not still be the working directory.
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
}

void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    // The stream is a temporary, so it is flushed and closed when this statement ends, and a test
    // can open the file right after.
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::string bigEndian(const std::vector<std::int32_t>& values)
{
    std::string bytes;
    // Shifts of 24, 16, 8 and 0 turn 0x01020304 into 01 02 03 04.
    for (std::int32_t v : values)
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> shift));
    return bytes;
}

void writeInts(const std::string& name, const std::vector<std::int32_t>& values)
{
    const std::string bytes = bigEndian(values);
    writeBytes(name, {bytes.begin(), bytes.end()});
}

} // namespace hl::test
