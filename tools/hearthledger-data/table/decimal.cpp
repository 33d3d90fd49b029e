// Exact decimal amounts: a number is a run of digits and a power of ten, brought to hundredths
// by integer arithmetic on the digits, never through a double.
#include "table/decimal.h"

#include <limits>

namespace hl::tool {
namespace {

constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
constexpr std::string_view noAmountPoint =
    "not an amount (such as 1234.56, -1,234.56, £20.07 or (20.07))";
constexpr std::string_view noAmountComma =
    "not an amount (such as 1234,56, -1.234,56, 20,07 € or (20,07))";
constexpr std::string_view tooLarge =
    "does not fit a 32-bit number of hundredths (-21474836.48 to 21474836.47)";
constexpr int shownDigits = 15;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number as digits times a power of ten: "12.345" is 12345 and -3.
struct Decimal {
    bool negative = false;
    std::string digits; // '0' to '9' only
    long exponent = 0;
};

// Drops the last n digits (n at most their count), rounding half away from zero; true when
// a dropped digit was not 0.
bool dropDigits(Decimal& d, std::size_t n)
{
    std::size_t keep = d.digits.size() - n;
    bool up = n > 0 && d.digits[keep] >= '5';
    bool lost = d.digits.find_first_not_of('0', keep) != std::string::npos;
    d.digits.resize(keep);
    d.exponent += static_cast<long>(n);
    for (std::size_t i = d.digits.size(); up && i-- > 0;) {
        up = d.digits[i] == '9';
        d.digits[i] = up ? '0' : static_cast<char>(d.digits[i] + 1);
    }
    if (up) d.digits.insert(d.digits.begin(), '1');
    return lost;
}

// The decimal in hundredths, rounded half away from zero.
Amount hundredthsOf(Decimal d)
{
    std::size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) return {0, {}, false};
    d.digits.erase(0, first);
    long shift = d.exponent + 2; // hundredths = digits times ten to the shift
    bool rounded = false;
    if (shift < 0) {
        // Below a hundredth entirely: a leading zero is the first digit dropped.
        std::size_t drop = static_cast<std::size_t>(-shift);
        if (d.digits.size() < drop) d.digits.insert(0, drop - d.digits.size(), '0');
        rounded = dropDigits(d, drop);
        shift = 0;
    }
    if (static_cast<long>(d.digits.size()) + shift > 11) return {{}, tooLarge, rounded};
    std::int64_t v = 0;
    for (char c : d.digits) v = v * 10 + (c - '0');
    for (long i = 0; i < shift; ++i) v *= 10;
    if (d.negative) v = -v;
    if (v < lowest || v > highest) return {{}, tooLarge, rounded};
    return {static_cast<std::int32_t>(v), {}, rounded};
}

// Appends the run of digits at s[at] to d.digits; the index after it.
std::size_t digitRun(std::string_view s, std::size_t at, Decimal& d)
{
    while (at < s.size() && isDigit(s[at])) d.digits += s[at++];
    return at;
}

// An exponent's digits, held at a bound far beyond any amount so that a long run cannot
// overflow and is still known to be too large or too small.
std::size_t exponentRun(std::string_view s, std::size_t at, long& e)
{
    while (at < s.size() && isDigit(s[at])) {
        if (e < 1000) e = e * 10 + (s[at] - '0');
        ++at;
    }
    return at;
}

// The length of the space at s[at]: a space, a no-break space (U+00A0) or a narrow no-break
// space (U+202F), as spreadsheets put between groups of digits and before a currency sign.
std::size_t spaceAt(std::string_view s, std::size_t at)
{
    std::string_view rest = s.substr(std::min(at, s.size()));
    if (rest.substr(0, 1) == " ") return 1;
    if (rest.substr(0, 2) == "\xC2\xA0") return 2;
    return rest.substr(0, 3) == "\xE2\x80\xAF" ? 3 : 0;
}

std::size_t skipSpaces(std::string_view s, std::size_t at)
{
    while (std::size_t n = spaceAt(s, at)) at += n;
    return at;
}

std::string_view trimSpaces(std::string_view s)
{
    s.remove_prefix(skipSpaces(s, 0));
    for (bool more = true; more;) {
        more = false;
        for (std::size_t n = 1; n <= 3 && !more; ++n)
            if (s.size() >= n && spaceAt(s, s.size() - n) == n) {
                s.remove_suffix(n);
                more = true;
            }
    }
    return s;
}

// The length of the currency sign at s[at] (£, $ or € in UTF-8), 0 for none.
std::size_t currencyAt(std::string_view s, std::size_t at)
{
    std::string_view rest = s.substr(std::min(at, s.size()));
    for (std::string_view sign : {"\xC2\xA3", "$", "\xE2\x82\xAC"})
        if (rest.substr(0, sign.size()) == sign) return sign.size();
    return 0;
}

// The length of a thousands separator at s[at] that fits the decimal mark, 0 for none.
std::size_t groupAt(std::string_view s, std::size_t at, char mark)
{
    if (at < s.size() && (s[at] == '\'' || (s[at] == (mark == ',' ? '.' : ',')))) return 1;
    if (s.substr(std::min(at, s.size()), 3) == "\xE2\x80\x99") return 3; // ’, in Swiss locales
    return spaceAt(s, at);
}

bool threeDigits(std::string_view s, std::size_t at)
{
    return at + 3 <= s.size() && isDigit(s[at]) && isDigit(s[at + 1]) && isDigit(s[at + 2]) &&
           (at + 3 == s.size() || !isDigit(s[at + 3]));
}

// The digits of a number at s[at] into d: a first group, more groups of three after one and
// the same thousands separator, the decimal mark and decimals. The index after it, or npos
// when it is no number.
std::size_t number(std::string_view s, std::size_t at, char mark, Decimal& d)
{
    const std::size_t start = at;
    at = digitRun(s, at, d);
    const std::size_t lead = at - start;
    if (lead == 0) return std::string_view::npos;
    std::string_view separator;
    for (std::size_t g; (g = groupAt(s, at, mark)) && threeDigits(s, at + g); at += g + 3) {
        if (lead > 3 || (!separator.empty() && separator != s.substr(at, g)))
            return std::string_view::npos;
        separator = s.substr(at, g);
        d.digits += s.substr(at + g, 3);
    }
    if (at < s.size() && s[at] == mark) {
        const std::size_t first = at + 1;
        at = digitRun(s, first, d);
        if (at == first) return std::string_view::npos;
        d.exponent = -static_cast<long>(at - first);
    }
    return at;
}

} // namespace

Amount parseAmount(std::string_view text, char mark)
{
    const Amount no{{}, mark == ',' ? noAmountComma : noAmountPoint};
    std::string_view s = trimSpaces(text);
    bool paren = s.size() >= 2 && s.front() == '(' && s.back() == ')';
    if (paren) s = trimSpaces(s.substr(1, s.size() - 2));
    Decimal d;
    std::size_t at = 0;
    bool sign = false;
    auto takeSign = [&] {
        if (paren || sign || at >= s.size() || (s[at] != '-' && s[at] != '+')) return;
        d.negative = s[at++] == '-';
        sign = true;
    };
    takeSign();
    std::size_t before = currencyAt(s, at);
    if (before) {
        at = skipSpaces(s, at + before);
        takeSign();
    }
    d.negative = d.negative || paren;
    at = number(s, at, mark, d);
    if (at == std::string_view::npos) return no;
    if (!before) {
        std::size_t gap = skipSpaces(s, at), after = currencyAt(s, gap);
        if (after) at = gap + after;
    }
    if (at != s.size()) return no;
    return hundredthsOf(d);
}

Amount parseStoredNumber(std::string_view text)
{
    Decimal d;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) d.negative = text[at++] == '-';
    std::size_t end = digitRun(text, at, d);
    if (end < text.size() && text[end] == '.') {
        std::size_t first = end + 1;
        end = digitRun(text, first, d);
        d.exponent = -static_cast<long>(end - first);
    }
    if (d.digits.empty()) return {{}, "not a number"};
    if (end < text.size() && (text[end] == 'E' || text[end] == 'e')) {
        bool down = ++end < text.size() && text[end] == '-';
        if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
        long e = 0;
        std::size_t first = end;
        end = exponentRun(text, first, e);
        if (end == first) return {{}, "not a number"};
        d.exponent += down ? -e : e;
    }
    if (end != text.size()) return {{}, "not a number"};
    std::size_t first = d.digits.find_first_not_of('0');
    if (first != std::string::npos && d.digits.size() - first > shownDigits)
        dropDigits(d, d.digits.size() - first - shownDigits);
    return hundredthsOf(d);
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
