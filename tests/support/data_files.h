// The viewer's two kinds of data file as the tests write and read them: annual series of
// signed 32-bit values, four bytes each, most significant first; and a year's daily balances,
// 8-byte records of two such values in cents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace hl::test {

using Values = std::vector<std::int32_t>;

// The bytes of the values, each big-endian.
[[nodiscard]] std::string bigEndian(const Values& values);
// The whole big-endian values the bytes hold, at most the given number; a part at the end is left.
[[nodiscard]] Values valuesOf(std::string_view bytes,
                              std::size_t most = std::numeric_limits<std::size_t>::max());
// Writes the values big-endian as the whole file.
void writeValues(const std::filesystem::path& path, const Values& values);

struct Record {
    std::int32_t husband = 0; // cents
    std::int32_t wife = 0;    // cents
};
using Records = std::vector<Record>;

// Days of the year with the same two balances.
[[nodiscard]] Records sameEveryDay(int days, std::int32_t husband, std::int32_t wife);

// "sav1991.dat" and so on.
[[nodiscard]] std::string balanceFile(int year);

// The records as the file holds them, followed by the extra bytes (of an unfinished record).
[[nodiscard]] std::string recordBytes(const Records& records, const std::string& extra = {});

} // namespace hl::test
