// The data-file reader: the one open file F, getInt, and getSeries filling the series buffer Q.
// Files are sequences of big-endian signed 32-bit integers with no header.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

namespace hl {

constexpr int seriesLength = 35; // values of an annual series file, 1966 to 2000
constexpr int seriesFirstYear = 1966;

extern std::FILE* F; // the data file being read, open only inside a reader
extern std::array<std::int32_t, seriesLength> Q; // entry i is the value of the year 1966 + i
extern int Qn;                                   // whole values the last getSeries read into Q

// Opens name in the working directory as F; false when it cannot be opened.
[[nodiscard]] bool openData(const char* name);
void closeData();

// The next four bytes of F, most significant first. At the end of the file (or on a read
// error) the result is -1 and readFailed() turns true: test that, never the value.
[[nodiscard]] std::int32_t getInt();
[[nodiscard]] bool readFailed();

// Loads up to 35 whole values of the series file name into Q from entry 0 upward; returns
// how many (also kept in Qn). A missing or unreadable file yields none.
int getSeries(const char* name);

} // namespace hl
