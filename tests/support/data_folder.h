// The viewer's data folder as the tests write it: a fresh folder that the data files a test
// writes are renamed into, remembered as written; and a folder of random files for the soak.
#pragma once

#include "support/data_files.h"
#include "support/scratch.h"

#include <filesystem>
#include <map>
#include <random>
#include <string>

namespace hl::test {

class DataFolder {
  public:
    DataFolder(); // a new empty folder in TMPDIR (or /tmp), removed with everything in it at the
                  // end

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
    ScratchFolder scratch_;
    std::map<std::string, std::string> written_;
};

// Makes the folder and writes a random set of the viewer's data files into it: every file the
// viewer reads, each missing, empty, short, long, a directory, or of full length with extreme
// or ordinary values.
void writeRandomFolder(const std::filesystem::path& folder, std::mt19937_64& rng);

} // namespace hl::test
