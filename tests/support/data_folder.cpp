// Making, filling and removing the viewer's data folder.
#include "support/data_folder.h"

#include "support/files.h"

#include <stdexcept>
#include <sys/stat.h>

namespace hl::test {

// Fills a scratch folder and remembers the bytes each name should give: files all pass through
// writeBytes, while directories, FIFOs and links first call remove, which frees the name and
// forgets its bytes.
DataFolder::DataFolder() : scratch_("hl-data") {}

void DataFolder::writeBytes(const std::string& name, const std::string& bytes)
{
    const std::filesystem::path next = path() / (name + ".next");
    writeFile(next, bytes);
    // The rename replaces a file, FIFO or link of that name, but throws on a directory.
    std::filesystem::rename(next, path() / name);
    // Recorded last, so a failed write leaves the old entry.
    written_[name] = bytes;
}

void DataFolder::writeSeries(const std::string& name, const Values& values)
{
    writeBytes(name, bigEndian(values));
}

void DataFolder::writeYear(int year, const Records& records)
{
    writeBytes(balanceFile(year), recordBytes(records));
}

void DataFolder::remove(const std::string& name)
{
    std::filesystem::remove(path() / name);
    written_.erase(name);
}

void DataFolder::makeDirectory(const std::string& name)
{
    remove(name);
    std::filesystem::create_directory(path() / name);
}

void DataFolder::makeFifo(const std::string& name)
{
    remove(name);
    if (mkfifo((path() / name).c_str(), 0644) != 0)
        throw std::runtime_error("cannot make the FIFO " + (path() / name).string());
}

void DataFolder::makeLink(const std::string& name, const std::filesystem::path& target)
{
    remove(name);
    std::filesystem::create_symlink(target, path() / name);
    // The link's entry is a copy made now: writing the target later does not update it.
    auto file = written_.find(target.string());
    if (target.is_relative() && file != written_.end()) written_[name] = file->second;
}

} // namespace hl::test
