// Conversion of wide intermediate results to the program's 32-bit amounts, and of products
// with factors to 64-bit ones: truncation toward zero, saturating at the ends of the range,
// so no input overflows.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace hl {

[[nodiscard]] constexpr int toInt(std::int64_t v)
{
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}

[[nodiscard]] inline int toInt(double v)
{
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v); // truncates toward zero
}

// A 32-bit amount times a factor of the tables never comes near the ends of this range.
[[nodiscard]] inline std::int64_t toInt64(double v)
{
    constexpr double hi = 9223372036854775808.0; // 2^63, just past the largest int64
    if (std::isnan(v)) return 0;
    if (v <= -hi) return std::numeric_limits<std::int64_t>::min();
    if (v >= hi) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(v); // truncates toward zero
}

} // namespace hl
