// Writing daily balance files.
#include "balance_files.h"

#include <fstream>
#include <stdexcept>

namespace screen {
namespace {

void append_big_endian(std::string& bytes, std::int32_t value)
{
    // The unsigned bit pattern keeps the two's complement form of a negative balance: -7 becomes
    // 0xFFFFFFF9 and is written FF FF FF F9.
    auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

} // namespace

Records same_every_day(int days, std::int32_t husband, std::int32_t wife)
{
    return Records(static_cast<std::size_t>(days), Record{husband, wife});
}

std::string balance_file(int year) { return "sav" + std::to_string(year) + ".dat"; }

std::string file_bytes(const Records& records, const std::string& extra)
{
    std::string bytes;
    // Husband before wife, eight bytes a record, so 365 records give 2920 bytes before the extra
    // ones.
    for (const Record& r : records) {
        append_big_endian(bytes, r.husband);
        append_big_endian(bytes, r.wife);
    }
    return bytes + extra;
}

void write_file(const std::filesystem::path& folder, const std::string& name,
                const std::string& bytes)
{
    // Binary mode keeps newline bytes from being translated. An existing file is replaced, but a
    // missing folder is not created.
    std::ofstream out(folder / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check covers both steps, since a failed open also leaves the stream failed.
    if (!out) throw std::runtime_error("cannot write " + (folder / name).string());
}

void write_year(const std::filesystem::path& folder, int year, const Records& records)
{
    write_file(folder, balance_file(year), file_bytes(records));
}

} // namespace screen
