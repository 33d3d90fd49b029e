// The data folder and the data files of a screen test: the support library's, under the names
// the harness and its tests use.
#pragma once

#include "support/data_files.h"
#include "support/data_folder.h"

namespace screen {

using Folder = hl::test::DataFolder;
using hl::test::balanceFile;
using hl::test::bigEndian;
using hl::test::Record;
using hl::test::recordBytes;
using hl::test::Records;
using hl::test::sameEveryDay;
using hl::test::Values;
using hl::test::valuesOf;

} // namespace screen
