// Running hearthledger-data as a process, and what the tests look at in the folders they give
// it: a folder's snapshot and its files' contents.
#pragma once

#include "support/data_files.h"
#include "support/files.h"
#include "support/process.h"
#include "support/scratch.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tooltest {

// How a run ended, from the support library's one way of running a process.
using hl::test::Outcome;

// Runs the tool with these arguments and waits for it.
Outcome runTool(const std::vector<std::string>& args);

// Runs the tool as runTool does, each file it writes limited to fileBytes: a write beyond
// fails with EFBIG as on a full disk (SIGXFSZ is ignored), for root too.
Outcome runToolLimited(const std::vector<std::string>& args, long long fileBytes);

// Runs the tool as runTool does, killed by SIGALRM when it has not ended after seconds (its
// status is then -1): for inputs on which a faulty tool would block.
Outcome runToolWithin(const std::vector<std::string>& args, unsigned seconds);

// Runs the tool as runToolWithin does, its address space limited to addressBytes
// (RLIMIT_AS): an allocation past it fails as when memory runs out.
Outcome runToolInMemory(const std::vector<std::string>& args, long long addressBytes,
                        unsigned seconds);

// The folders and files of the tests, from the support library.
using hl::test::makeFolder;
using hl::test::readFile;
using hl::test::ScratchFolder;
using hl::test::writeFile;

// The names of the entries of a folder, with each entry's content, inode and change time:
// equal snapshots mean nothing in the folder was written, replaced, added or removed. The
// folder's own records of an import, its set lock and its source record, are left out: the
// tests of the sets are about the data files, and source_test.cpp is about those two.
struct Entry {
    std::string bytes;
    std::uint64_t inode;
    std::int64_t changed; // nanoseconds
    bool operator==(const Entry&) const = default;
};
[[nodiscard]] std::map<std::string, Entry> snapshot(const std::string& dir);

// The names of the entries of a folder with each entry's content.
[[nodiscard]] std::map<std::string, std::string> contents(const std::string& dir);

// The data files' big-endian values, from the support library.
using hl::test::bigEndian;
using hl::test::valuesOf;

} // namespace tooltest
