// The writing side of the data-file format: a signed 32-bit value as four bytes, most
// significant first, two's complement (the reader's getInt reads them back).
#pragma once

#include <cstdint>
#include <string>

namespace hl::tool {

inline void putInt(std::string& bytes, std::int32_t v)
{
    auto u = static_cast<std::uint32_t>(v);
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(u >> shift & 0xFF);
}

} // namespace hl::tool
