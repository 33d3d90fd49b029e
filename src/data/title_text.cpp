// The title's filter over the UTF-8 rule: each character is kept, replaced or left out, and
// the bound counts what is written.
#include "data/title_text.h"

#include "data/utf8.h"

namespace hl {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD"; // U+FFFD

// The code point of the well-formed sequence of length bytes at text[at].
char32_t codePointAt(std::string_view text, std::size_t at, std::size_t length)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    if (length == 1) return byte(0);
    char32_t point = byte(0) & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) point = point << 6 | (byte(i) & 0x3F);
    return point;
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool isLineSeparator(char32_t c) { return c == 0x2028 || c == 0x2029; }

bool isDirectionControl(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

std::string titleText(std::string_view bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8SequenceAt(bytes, i);
        std::string_view written = replacement;
        if (length != 0) {
            const char32_t c = codePointAt(bytes, i, length);
            written = isControl(c) || isLineSeparator(c) ? std::string_view(" ")
                      : isDirectionControl(c)            ? std::string_view()
                                                         : bytes.substr(i, length);
        }
        if (out.size() + written.size() > titleLimit) break;
        out.append(written);
        i += length == 0 ? 1 : length;
    }
    return out;
}

} // namespace hl
