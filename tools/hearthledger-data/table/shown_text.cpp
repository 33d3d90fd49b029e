// Showing values in messages: one pass over the bytes, decoding UTF-8 by the rule of
// data/utf8.h.
#include "table/shown_text.h"

namespace hl::tool {
namespace {

constexpr std::string_view ellipsis = "\xE2\x80\xA6"; // …
constexpr std::string_view hexDigits = "0123456789abcdef";

unsigned byteAt(std::string_view s, std::size_t at) { return static_cast<unsigned char>(s[at]); }

void escape(std::string& out, unsigned b)
{
    out += "\\x";
    out += hexDigits[b >> 4];
    out += hexDigits[b & 0xF];
}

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
