// The viewer's working folder in a screen test: a fresh empty folder, removed at the end, and
// the data files a test writes into it, remembered as written.
#pragma once

#include "support/data_files.h"
#include "support/scratch.h"

#include <filesystem>
#include <map>
#include <string>

namespace screen {

// The data files' values and records, from the support library.
using hl::test::balanceFile;
using hl::test::bigEndian;
using hl::test::Record;
using hl::test::recordBytes;
using hl::test::Records;
using hl::test::sameEveryDay;
using hl::test::Values;
using hl::test::valuesOf;

class Folder {
  public:
    Folder(); // a new empty folder in TMPDIR (or /tmp), removed with everything in it at the end

    [[nodiscard]] const std::filesystem::path& path() const { return scratch_.root(); }

    // Each file is written beside and renamed into place, so that a viewer running in the folder
    // never reads half a file.
    void writeBytes(const std::string& name, const std::string& bytes);
    void writeSeries(const std::string& name, const Values& values);
    void writeYear(int year, const Records& records);
    // Removes the file (or empty folder) of that name; nothing happens when there is none.
    void remove(const std::string& name);
    // A folder where the viewer looks for a file.
    void makeDirectory(const std::string& name);
    // A FIFO of that name, which nobody opens for writing.
    void makeFifo(const std::string& name);
    // A symbolic link of that name to the target: a path outside the folder, or a file of the
    // folder by its name, whose bytes the link then gives.
    void makeLink(const std::string& name, const std::filesystem::path& target);

    // The bytes of every file written and not removed since, by name.
    [[nodiscard]] const std::map<std::string, std::string>& written() const { return written_; }

  private:
    hl::test::ScratchFolder scratch_;
    std::map<std::string, std::string> written_;
};

} // namespace screen
