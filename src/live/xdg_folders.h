// The user's own folders as the XDG base directories place them, the making of a folder with
// its missing parents, and the check that a folder is the user's alone: the one rule for the
// viewer's data folder and its cache.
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

// Why the open folder fd is not the user's own private folder, as OpenSSH asks of its own:
// "not a folder", "owned by another user" or "writable by others than its owner"; nullptr
// when it is a folder owned by the user that no one else can write.
[[nodiscard]] const char* privateFolderFault(int fd);

// Opens the folder at path, or name in the open folder at (AT_FDCWD for a path), without
// following a link at its last step, and checks it with privateFolderFault. The descriptor
// (close-on-exec), or -1 with errno set, fault then being why it was refused ("a symbolic
// link", or a fault above but "not a folder") or nullptr when it could not be opened as a
// folder at all (ENOTDIR for a file).
[[nodiscard]] int openPrivateFolder(int at, const char* path, const char*& fault);

// The line that refuses such a folder: "PATH: refused: FAULT".
[[nodiscard]] std::string refusedFolder(std::string_view path, const char* fault);

} // namespace hl::live
