// Amounts as text: decimals read exactly into hundredths (cents, or hundredths of a kWh) and
// written back with two places. No floating point on either way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hl::tool {

struct Amount {
    std::optional<std::int32_t> hundredths; // empty when the text is no amount
    std::string_view why;                   // what is wrong with it, when empty
    bool rounded = false; // it had more than two decimals and was rounded to the cent
};

// An amount as a spreadsheet shows it, with the decimal mark given ('.' or ','): "1234.5"
// gives 123450, "-20.07" gives -2007, "+3" gives 300. A currency sign (£, $ or €) may stand
// before or after the number, with or without a space; digits may be grouped in thousands by
// ',' or '.' (the one that is not the decimal mark), an apostrophe (' or ’), a space, a
// no-break space or a narrow no-break space; a negative is "-£20.07", "£-20.07", "-20,07 €",
// "(20.07)" or
// "($20.07)". More than two decimals are rounded to the cent, half away from zero. The value
// must fit a signed 32-bit number of hundredths.
[[nodiscard]] Amount parseAmount(std::string_view text, char mark = '.');

// The stored decimal text of a spreadsheet's number cell ("311.34", "-2.0000000000000001E-2"):
// taken to the 15 significant digits a spreadsheet shows of a number (the rest is the noise of
// its binary form), then rounded to the cent, half away from zero.
[[nodiscard]] Amount parseStoredNumber(std::string_view text);

// 123450 gives "1234.50", -7 gives "-0.07": always two places, so it reads back the same.
[[nodiscard]] std::string formatAmount(std::int64_t hundredths);

} // namespace hl::tool
