// Scratch folders for the tests: a fresh empty folder per use, removed with what it holds.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hl::test {

// A new empty folder named from the stem (STEM-XXXXXX) under TMPDIR, or /tmp, or under the base
// given; removed with everything in it when the object goes. Throws std::runtime_error when it
// cannot be made.
class ScratchFolder {
  public:
    explicit ScratchFolder(std::string_view stem = "hearthledger-test");
    ScratchFolder(const std::filesystem::path& base, std::string_view stem);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }
    // The entry of that name in the folder, as root/name.
    [[nodiscard]] std::string path(std::string_view name) const;

  private:
    std::filesystem::path root_;
};

// A scratch folder that is the working directory while the object lives; the working directory
// before it comes back at the end.
class WorkingFolder {
  public:
    explicit WorkingFolder(std::string_view stem = "hearthledger-test");
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& root() const { return folder_.root(); }

  private:
    std::filesystem::path previous_;
    ScratchFolder folder_;
};

} // namespace hl::test
