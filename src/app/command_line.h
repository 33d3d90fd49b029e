// The command line: --help and --version are answered, and a data folder is entered, before
// any display is opened.
#pragma once

#include <optional>

namespace hl {

// The N of --scale N, 1 to 4; 0 when the option was not given.
extern int scaleAsked;

// Reads the arguments. Returns the exit status when the command line has been answered
// (--help, --version, or a usage error or unusable folder reported on standard error); returns
// nothing when the viewer is to start, in the data folder named, if one was (the user's own,
// made when missing, for --user-data).
[[nodiscard]] std::optional<int> takeCommandLine(int argc, char** argv);

} // namespace hl
