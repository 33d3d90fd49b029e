// Encoding and decoding the data files' big-endian values.
#include "data_files.h"

namespace screen {
namespace {

void append_big_endian(std::string& bytes, std::int32_t value)
{
    // Shifting the unsigned bits from 24 down to 0 puts the highest byte first: -2 becomes
    // 0xFFFFFFFE and is appended as FF FF FF FE.
    auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

} // namespace

std::string big_endian(const Values& values)
{
    std::string bytes;
    for (std::int32_t value : values) append_big_endian(bytes, value);
    return bytes;
}

Values whole_values(const std::string& bytes, std::size_t most)
{
    Values values;
    // Ten bytes give two values and leave the last two bytes unread; a limit of 0 gives none.
    for (std::size_t at = 0; at + 4 <= bytes.size() && values.size() < most; at += 4) {
        std::uint32_t bits = 0;
        // Without the unsigned cast, a byte such as 0xFF could be sign-extended and overwrite the
        // bytes already shifted in.
        for (std::size_t k = 0; k < 4; ++k)
            bits = (bits << 8) | static_cast<unsigned char>(bytes[at + k]);
        values.push_back(static_cast<std::int32_t>(bits));
    }
    return values;
}

Records same_every_day(int days, std::int32_t husband, std::int32_t wife)
{
    return Records(static_cast<std::size_t>(days), Record{husband, wife});
}

std::string balance_file(int year) { return "sav" + std::to_string(year) + ".dat"; }

// Each record takes eight bytes, husband first, so one record and three extra bytes make eleven.
std::string file_bytes(const Records& records, const std::string& extra)
{
    std::string bytes;
    for (const Record& r : records) {
        append_big_endian(bytes, r.husband);
        append_big_endian(bytes, r.wife);
    }
    return bytes + extra;
}

} // namespace screen
