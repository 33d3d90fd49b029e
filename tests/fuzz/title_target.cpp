// The window title's filter on any bytes: what it gives is well-formed UTF-8 within the
// title's bound, holds no control, no line separator and no control of text direction, is
// given again unchanged when filtered once more, and is the whole input where the input was
// already such a text.
#include "breach.h"

#include "data/title_text.h"
#include "data/utf8.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// The code points the title must never hold, decoded here on their own: the filter's own
// decoding is what is tested.
bool forbidden(std::string_view title, std::size_t at, std::size_t length)
{
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(title[at + i]); };
    char32_t c = 0;
    if (length == 1) c = b(0);
    if (length == 2) c = (b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu);
    if (length == 3) c = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
    if (length == 4) return false; // nothing forbidden lies past U+FFFF
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C ||
           c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string title = hl::titleText(input);
    if (title.size() > hl::titleLimit) hl::fuzz::breach("a title past its bound");
    if (hl::firstNonUtf8(title) != title.size()) hl::fuzz::breach("a title that is not UTF-8");
    bool clean = true;
    for (std::size_t at = 0; at < title.size();) {
        const std::size_t length = hl::utf8SequenceAt(title, at);
        if (forbidden(title, at, length)) hl::fuzz::breach("a control in the title");
        at += length;
    }
    for (std::size_t at = 0; clean && at < input.size();) {
        const std::size_t length = hl::utf8SequenceAt(input, at);
        clean = length != 0 && !forbidden(input, at, length);
        at += length;
    }
    if (hl::titleText(title) != title) hl::fuzz::breach("a title changed by a second filter");
    if (clean && input.size() <= hl::titleLimit && title != input)
        hl::fuzz::breach("a clean title changed");
    return 0;
}
