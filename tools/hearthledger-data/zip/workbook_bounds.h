// The bounds on what reading a workbook may take: a hostile file is refused when it breaks
// one, after seconds and megabytes, whatever its headers claim.
#pragma once

#include <cstdint>

namespace hl::tool::bounds {

constexpr std::int64_t fileBytes = 64LL << 20;   // the workbook file itself
constexpr std::int64_t entryBytes = 64LL << 20;  // what one zip entry inflates to
constexpr std::int64_t inflation = 100;          // ... and at most this many times its size
constexpr int depth = 256;                       // elements open at once in an XML entry
constexpr std::int64_t tokenBytes = 1LL << 20;   // one tag, comment or declaration
constexpr std::int64_t rows = 100000;            // the last row of a sheet that holds data
constexpr std::int64_t columns = 16384;          // the last column (XFD) a cell may be in
constexpr std::int64_t cells = 400000;           // the cells of all sheets read, kept at once
constexpr std::int64_t cellText = 32767;         // the characters of one cell
constexpr std::int64_t sharedStrings = 1000000;  // an XLSX file's shared strings ...
constexpr std::int64_t sharedBytes = 16LL << 20; // ... and their text

} // namespace hl::tool::bounds
