// Conversion of wide intermediate results to the program's 32-bit amounts:
// truncation toward zero, saturating at the ends of the int range, so no input overflows.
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

} // namespace hl
