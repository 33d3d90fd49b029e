// Making, filling and removing the viewer's working folder.
#include "data_folder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

namespace screen {
namespace {

// Fills a fresh scratch folder for a test and keeps in written_ the bytes each name should give.
// Series and years both end in write_bytes, while directories, FIFOs and links first go through
// remove, which frees the name and drops its old entry.
std::filesystem::path make_folder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp ? tmp : "/tmp") + "/hl-screen-XXXXXX";
    // mkdtemp puts the real name over the X's in place, so pattern is then the folder's path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
    return pattern;
}

} // namespace

Folder::Folder() : dir_(make_folder()) {}

Folder::~Folder()
{
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void Folder::write_bytes(const std::string& name, const std::string& bytes)
{
    std::filesystem::path next = dir_ / (name + ".next");
    {
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + next.string());
    }
    // Replaces an old file in one step; a link of that name is itself replaced, not its target.
    std::filesystem::rename(next, dir_ / name);
    written_[name] = bytes;
}

void Folder::write_series(const std::string& name, const Values& values)
{
    write_bytes(name, big_endian(values));
}

void Folder::write_year(int year, const Records& records)
{
    write_bytes(balance_file(year), file_bytes(records));
}

void Folder::remove(const std::string& name)
{
    // A missing name is no error, but a folder with something in it throws and keeps its entry.
    std::filesystem::remove(dir_ / name);
    written_.erase(name);
}

void Folder::make_directory(const std::string& name)
{
    remove(name);
    std::filesystem::create_directory(dir_ / name);
}

void Folder::make_fifo(const std::string& name)
{
    remove(name);
    if (mkfifo((dir_ / name).c_str(), 0644) != 0)
        throw std::runtime_error("cannot make the FIFO " + (dir_ / name).string());
}

void Folder::make_link(const std::string& name, const std::filesystem::path& target)
{
    remove(name);
    std::filesystem::create_symlink(target, dir_ / name);
    // Only a relative target matching a written name, such as sav1991.dat, gives the link an
    // entry: a copy of the bytes recorded now.
    auto file = written_.find(target.string());
    if (target.is_relative() && file != written_.end()) written_[name] = file->second;
}

} // namespace screen
