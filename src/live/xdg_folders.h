// The user's own folders as the XDG base directories place them, and the making of a folder
// with its missing parents: the one rule for the viewer's data folder and its cache.
#pragma once

#include "data/folders.h"

#include <string>
#include <string_view>

namespace hl::live {

// The program's folder in a base directory: base (an XDG_*_HOME value) when it is absolute,
// else HOME's inHome when HOME is absolute, then "hearthledger"; empty when neither is, as
// the XDG rules ignore a relative path. Trailing slashes of the base are dropped.
[[nodiscard]] std::string xdgFolder(const char* base, const char* home, std::string_view inHome);

// Makes the path and its missing parents, each private to the user (mode 0700 by default):
// in the household layer, which the data tool shares.
using hl::makeFolders;

} // namespace hl::live
