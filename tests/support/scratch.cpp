// Scratch folders made by mkdtemp and removed by remove_all.
#include "support/scratch.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <stdlib.h>

namespace hl::test {
namespace fs = std::filesystem;

// Makes a uniquely named folder that goes with its object, and lets WorkingFolder work inside one:
// its destructor body steps back to the previous directory before the folder_ member is destroyed
// and the folder removed.
ScratchFolder::ScratchFolder(std::string_view stem) : ScratchFolder(fs::temp_directory_path(), stem)
{
}

ScratchFolder::ScratchFolder(const fs::path& base, std::string_view stem)
{
    // mkdtemp overwrites the six X in place, so the text must be writable and afterwards holds the
    // real name.
    std::string pattern = (base / (std::string(stem) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder like " + pattern + ": " +
                                 std::strerror(errno));
    root_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string ScratchFolder::path(std::string_view name) const
{
    return root_.string() + "/" + std::string(name);
}

WorkingFolder::WorkingFolder(std::string_view stem) : previous_(fs::current_path()), folder_(stem)
{
    fs::current_path(folder_.root());
}

WorkingFolder::~WorkingFolder()
{
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

} // namespace hl::test
