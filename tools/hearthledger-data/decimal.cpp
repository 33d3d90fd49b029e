// Exact decimal amounts: digits are accumulated as integers, never through a double.
#include "decimal.h"

#include <limits>

namespace hl::tool {
namespace {

constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits into v; stops growing v once it is beyond any 32-bit amount, so that
// a long run cannot overflow and is still known to be too large.
std::size_t digits(std::string_view s, std::size_t at, std::int64_t& v)
{
    while (at < s.size() && isDigit(s[at])) {
        if (v <= highest) v = v * 10 + (s[at] - '0');
        ++at;
    }
    return at;
}

} // namespace

Amount parseAmount(std::string_view text)
{
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    std::int64_t units = 0;
    std::size_t end = digits(text, at, units);
    if (end == at) return {{}, "not an amount (digits, a point and at most two decimals)"};
    std::int64_t cents = 0;
    int places = 0;
    if (end < text.size() && text[end] == '.') {
        std::size_t first = end + 1;
        end = digits(text, first, cents);
        places = static_cast<int>(end - first);
        if (places == 0) return {{}, "not an amount: no digit after the point"};
    }
    if (end != text.size()) return {{}, "not an amount (digits, a point and at most two decimals)"};
    if (places > 2) return {{}, "more than two decimals"};
    if (places == 1) cents *= 10;
    std::int64_t v = units > highest ? highest + 1 : units * 100 + cents;
    if (negative) v = -v;
    if (v < lowest || v > highest)
        return {{}, "does not fit a 32-bit number of hundredths (-21474836.48 to 21474836.47)"};
    return {static_cast<std::int32_t>(v), {}};
}

std::string formatAmount(std::int64_t hundredths)
{
    std::uint64_t v = static_cast<std::uint64_t>(hundredths);
    if (hundredths < 0) v = 0 - v; // the magnitude, even of the lowest value
    std::string out = std::to_string(v / 100);
    out += '.';
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
    return hundredths < 0 ? "-" + out : out;
}

} // namespace hl::tool
