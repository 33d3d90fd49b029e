// showInt: an amount in cents as text, every digit of it, the point before the last two.
// Amounts that fit are zero-padded to eight characters, five digits (four after a "-"),
// the point and two digits; longer ones are written whole.
#include "balances/plot.h"

namespace hl {

const char* showInt(std::int64_t value)
{
    static char text[24]; // "-92233720368547758.08" and its NUL at the most
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) magnitude = 0 - magnitude; // also right for the lowest value
    const int padded = value < 0 ? 6 : 7;     // digits that, with the point, make eight
    char digits[20];                          // lowest first
    int n = 0;
    while (magnitude > 0 || n < padded) {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    char* out = text;
    if (value < 0) *out++ = '-';
    for (; n > 0; --n) {
        if (n == 2) *out++ = '.';
        *out++ = digits[n - 1];
    }
    *out = '\0';
    return text;
}

} // namespace hl
