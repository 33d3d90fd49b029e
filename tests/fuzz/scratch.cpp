// The scratch folder: a scratch folder of the support library kept for the process's life,
// removed at exit (a crash leaves it).
#include "scratch.h"

#include "support/files.h"
#include "support/scratch.h"

namespace hl::fuzz {

const std::filesystem::path& scratch()
{
    static const test::ScratchFolder folder("hl-fuzz");
    return folder.root();
}

void writeFolder(const std::filesystem::path& dir, const Files& files)
{
    // Emptied rather than removed, so that it can be a working directory.
    std::filesystem::create_directories(dir);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path());
    for (const auto& [name, bytes] : files) test::writeFile(dir / name, bytes);
}

} // namespace hl::fuzz
