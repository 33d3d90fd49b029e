// Amounts as text: a decimal with at most two places, read exactly into hundredths (cents,
// or hundredths of a kWh) and written back the same way. No floating point on either way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hl::tool {

struct Amount {
    std::optional<std::int32_t> hundredths; // empty when the text is no amount
    std::string_view why;                   // what is wrong with it, when empty
};

// "1234.5" gives 123450, "-20.07" gives -2007, "+3" gives 300. The value must fit a
// signed 32-bit number of hundredths.
[[nodiscard]] Amount parseAmount(std::string_view text);

// 123450 gives "1234.50", -7 gives "-0.07": always two places, so it reads back the same.
[[nodiscard]] std::string formatAmount(std::int64_t hundredths);

} // namespace hl::tool
