// The command line: --help and --version are answered, and a data folder is entered, before
// any display is opened.
#pragma once

#include <optional>
#include <string>

namespace hl {

// The N of --scale N, 1 to 4; 0 when the option was not given.
extern int scaleAsked;

// The absolute path of the workbook named (BOOK), whose own folder in the user's cache is
// then the working folder; empty when a data folder was named or none.
extern std::string bookAsked;

// Reads the arguments. Returns the exit status when the command line has been answered
// (--help, --version, or a usage error or unusable folder reported on standard error); returns
// nothing when the viewer is to start, in the data folder named, if one was (the user's own,
// made when missing, for --user-data; a workbook's own, made when missing, for a workbook:
// any regular file, which the data tool then reads or refuses).
[[nodiscard]] std::optional<int> takeCommandLine(int argc, char** argv);

} // namespace hl
