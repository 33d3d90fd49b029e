// The hostile inputs of the data tool, in one table: workbooks of both forms, CSV sources and
// data folders made to cost as much as they can (repeated cells and rows, shared strings,
// names, namespaces, a document type, zip entries, sheet names, the journal and temporaries,
// CSV floods), and the large real workbook beside them. The tool tests run each under a
// memory limit; the import benchmark times them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hl::test {

struct HostileCase {
    std::string name;              // what it is, for the reports
    std::vector<std::string> args; // the tool's arguments, SRC and DIR among them
    std::string named;             // the path a refusal's first line starts with
    std::string dir;               // the data folder, which a refusal leaves as it was
    bool imports = false;          // true: it is read (exit 0); false: refused (exit 2)
    std::string says;              // what a line of a refusal says, in part
    // The most the error stream may hold: a few kilobytes, but for sources that each list their
    // 20 problems.
    std::size_t errBytes = 4096;
};

// Writes every hostile input under root (an empty folder), each in a folder of its own with
// a data folder of its own holding an old data file, and gives the table. sample is the
// sample household's folder of sources (its household.ods is the large workbook's base).
[[nodiscard]] std::vector<HostileCase> makeHostileFiles(const std::filesystem::path& root,
                                                        const std::filesystem::path& sample);

} // namespace hl::test
