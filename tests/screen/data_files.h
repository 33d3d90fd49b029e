// The bytes of the viewer's two kinds of data file, as the tests write them: annual series of
// big-endian int32 values, and daily balance files of 8-byte records of two big-endian int32 cents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace screen {

using Values = std::vector<std::int32_t>;

// The bytes of the values, each big-endian.
[[nodiscard]] std::string big_endian(const Values& values);
// The whole big-endian values the bytes hold, at most the given number; a part at the end is left.
[[nodiscard]] Values whole_values(const std::string& bytes, std::size_t most);

struct Record {
    std::int32_t husband = 0; // cents
    std::int32_t wife = 0;    // cents
};
using Records = std::vector<Record>;

// Days of the year with the same two balances.
Records same_every_day(int days, std::int32_t husband, std::int32_t wife);

// "sav1991.dat" and so on.
std::string balance_file(int year);

// The records as the file holds them, followed by the extra bytes (of an unfinished record).
std::string file_bytes(const Records& records, const std::string& extra = {});

} // namespace screen
