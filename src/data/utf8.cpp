// Decoding UTF-8 by its table of well-formed sequences.
#include "data/utf8.h"

namespace hl {
namespace {

unsigned byteAt(std::string_view s, std::size_t at) { return static_cast<unsigned char>(s[at]); }

bool continuation(unsigned b, unsigned low = 0x80, unsigned high = 0xBF)
{
    return b >= low && b <= high;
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

} // namespace hl
