// Showing values in messages: one pass over the bytes, decoding UTF-8 by its table of
// well-formed sequences (the Unicode standard's table 3-7).
#include "table/shown_text.h"

namespace hl::tool {
namespace {

constexpr std::string_view ellipsis = "\xE2\x80\xA6"; // …
constexpr std::string_view hexDigits = "0123456789abcdef";

unsigned byteAt(std::string_view s, std::size_t at) { return static_cast<unsigned char>(s[at]); }

bool continuation(unsigned b, unsigned low = 0x80, unsigned high = 0xBF)
{
    return b >= low && b <= high;
}

void escape(std::string& out, unsigned b)
{
    out += "\\x";
    out += hexDigits[b >> 4];
    out += hexDigits[b & 0xF];
}

} // namespace

std::size_t utf8SequenceAt(std::string_view text, std::size_t at)
{
    if (at >= text.size()) return 0;
    const unsigned b = byteAt(text, at);
    const std::size_t left = text.size() - at;
    auto next = [&](std::size_t i) { return byteAt(text, at + i); };
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) return left >= 2 && continuation(next(1)) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        // E0 takes A0 to BF second (no overlong form), ED 80 to 9F (no surrogate).
        const unsigned low = b == 0xE0 ? 0xA0 : 0x80, high = b == 0xED ? 0x9F : 0xBF;
        return left >= 3 && continuation(next(1), low, high) && continuation(next(2)) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        // F0 takes 90 to BF second (no overlong form), F4 80 to 8F (nothing past U+10FFFF).
        const unsigned low = b == 0xF0 ? 0x90 : 0x80, high = b == 0xF4 ? 0x8F : 0xBF;
        return left >= 4 && continuation(next(1), low, high) && continuation(next(2)) &&
                       continuation(next(3))
                   ? 4
                   : 0;
    }
    return 0;
}

std::size_t firstNonUtf8(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t n = utf8SequenceAt(text, at);
        if (n == 0) return at;
        at += n;
    }
    return at;
}

namespace {

// The value escaped, its first most characters.
std::string shownUpTo(std::string_view value, std::size_t most)
{
    std::string out;
    std::size_t shown = 0, at = 0;
    for (; at < value.size() && shown < most; ++shown) {
        const std::size_t n = utf8SequenceAt(value, at);
        const unsigned b = byteAt(value, at);
        // A C1 control is the two bytes C2 80 to C2 9F.
        const bool control =
            b < 0x20 || b == 0x7F || (n == 2 && b == 0xC2 && byteAt(value, at + 1) < 0xA0);
        if (n == 0) {
            escape(out, b);
            ++at;
        } else if (control) {
            for (std::size_t i = 0; i < n; ++i) escape(out, byteAt(value, at + i));
            at += n;
        } else {
            out.append(value.substr(at, n));
            at += n;
        }
    }
    if (at < value.size()) out += ellipsis;
    return out;
}

} // namespace

std::string shownText(std::string_view value) { return shownUpTo(value, shownLength); }

std::string shownWhole(std::string_view text) { return shownUpTo(text, text.size()); }

void printShown(std::FILE* to, std::string_view line)
{
    const std::string shown = shownWhole(line) + "\n";
    std::fwrite(shown.data(), 1, shown.size(), to);
}

} // namespace hl::tool
