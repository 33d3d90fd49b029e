// Running hearthledger-shots as a process.
#pragma once

#include "support/files.h"
#include "support/process.h"
#include "support/scratch.h"

#include <string>
#include <vector>

namespace pictest {

// How a run ended, from the support library's one way of running a process.
using hl::test::Outcome;

// Runs the program with these arguments and waits for it to end.
[[nodiscard]] Outcome runShots(const std::vector<std::string>& args);

// The folders of the tests, from the support library.
using hl::test::entryNames;
using hl::test::ScratchFolder;

} // namespace pictest
