// Daily balance files written by the tests: 8-byte records of two big-endian int32 cents.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace screen {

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

void write_file(const std::filesystem::path& folder, const std::string& name,
                const std::string& bytes);
void write_year(const std::filesystem::path& folder, int year, const Records& records);

} // namespace screen
