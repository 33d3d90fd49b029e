// showInt: an amount in cents as text, five digits, a point and two digits, zero-padded.
// Negative amounts and amounts of eight digits or more are still written as numbers.
#include "balances/plot.h"

#include <cstdio>
#include <cstdlib>

namespace hl {

const char* showInt(int value)
{
    static char text[16];
    const long long magnitude = std::llabs(static_cast<long long>(value));
    const int wholeDigits = value < 0 ? 4 : 5; // padding so that the text is eight characters
    std::snprintf(text, sizeof text, "%s%0*lld.%02lld", value < 0 ? "-" : "", wholeDigits,
                  magnitude / 100, magnitude % 100);
    return text;
}

} // namespace hl
