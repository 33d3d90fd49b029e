// Encoding and decoding the data files' big-endian values.
#include "support/data_files.h"

#include "support/files.h"

namespace hl::test {
namespace {

void appendBigEndian(std::string& bytes, std::int32_t value)
{
    // The unsigned copy keeps the bit pattern and makes the shifts well defined for a negative
    // value: -2 becomes 0xFFFFFFFE and is appended as FF FF FF FE.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

} // namespace

std::string bigEndian(const Values& values)
{
    std::string bytes;
    for (std::int32_t value : values) appendBigEndian(bytes, value);
    return bytes;
}

Values valuesOf(std::string_view bytes, std::size_t most)
{
    Values values;
    // Asking for four bytes ahead drops an incomplete tail: 10 bytes give two values.
    for (std::size_t at = 0; at + 4 <= bytes.size() && values.size() < most; at += 4) {
        std::uint32_t bits = 0;
        // Through unsigned char, a byte of 0x80 or more is not sign-extended into the higher bits.
        for (std::size_t k = 0; k < 4; ++k)
            bits = (bits << 8) | static_cast<unsigned char>(bytes[at + k]);
        values.push_back(static_cast<std::int32_t>(bits));
    }
    return values;
}

void writeValues(const std::filesystem::path& path, const Values& values)
{
    writeFile(path, bigEndian(values));
}

Records sameEveryDay(int days, std::int32_t husband, std::int32_t wife)
{
    // days must not be negative: the cast would make it a size so large that the vector throws.
    return Records(static_cast<std::size_t>(days), Record{husband, wife});
}

std::string balanceFile(int year) { return "sav" + std::to_string(year) + ".dat"; }

std::string recordBytes(const Records& records, const std::string& extra)
{
    std::string bytes;
    for (const Record& r : records) {
        appendBigEndian(bytes, r.husband);
        appendBigEndian(bytes, r.wife);
    }
    return bytes + extra;
}

} // namespace hl::test
