// Running hearthledger-shots as a process.
#pragma once

#include "support/files.h"
#include "support/scratch.h"

#include <string>
#include <vector>

namespace pictest {

struct Outcome {
    int status = -1; // the exit status, or -1 when the program did not exit normally
    std::string out, err;
};

// Runs the program with these arguments and waits for it to end.
[[nodiscard]] Outcome runShots(const std::vector<std::string>& args);

// The folders of the tests, from the support library.
using hl::test::entryNames;
using hl::test::ScratchFolder;

} // namespace pictest
