// The scratch folder: mkdtemp under TMPDIR, removed by an exit handler (a crash leaves it).
#include "scratch.h"

#include "breach.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace hl::fuzz {
namespace {

std::filesystem::path made;

void removeMade()
{
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
}

std::filesystem::path makeScratch()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "hl-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) breach("cannot make a scratch folder in " + pattern);
    made = pattern;
    std::atexit(removeMade);
    return made;
}

} // namespace

const std::filesystem::path& scratch()
{
    static const std::filesystem::path dir = makeScratch();
    return dir;
}

void writeFolder(const std::filesystem::path& dir, const Files& files)
{
    // Emptied rather than removed, so that it can be a working directory.
    std::filesystem::create_directories(dir);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path());
    for (const auto& [name, bytes] : files) {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) breach("cannot write " + (dir / name).string());
    }
}

std::string readWhole(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace hl::fuzz
