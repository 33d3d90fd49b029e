// Small data files for the tests, written into a fresh working directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hl::test {

// Changes into a new empty directory for the life of the object.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

  private:
    std::filesystem::path old_, dir_;
};

void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes);
// The values as four bytes each, most significant first, as the data files hold them.
std::string bigEndian(const std::vector<std::int32_t>& values);
void writeInts(const std::string& name, const std::vector<std::int32_t>& values); // big-endian

} // namespace hl::test
