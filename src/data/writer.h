// The writing side of the data-file format: one big-endian signed 32-bit value.
#pragma once

#include <cstdint>
#include <string>

namespace hl {

inline void putInt(std::string& bytes, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(u >> shift & 0xFF);
}

} // namespace hl
