// The bounds on parsing a workbook's XML through Expat, held by the workbook rule and by the
// data tool's readers alike: a hostile part is refused when it breaks one.
#pragma once

#include <cstdint>

namespace hl::xml_bounds {

constexpr int depth = 256;                     // elements open at once in an XML entry
constexpr std::int64_t tokenBytes = 1LL << 20; // one tag, comment or declaration
// Expat's protection against entity amplification: at most this many bytes out per byte in,
// once entities have given a MiB.
constexpr float amplification = 100.0f;
constexpr unsigned long long activation = 1 << 20;

} // namespace hl::xml_bounds
