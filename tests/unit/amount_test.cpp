// Amounts in cents as the Balances page writes its statistics.
#include "data/page_figures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace hl {
namespace {

// The text has at least eight characters, zeros filling the front, and a minus sign takes the
// place of one zero: 7 cents give 00000.07 and -7 give -0000.07. Larger amounts widen the text
// instead of losing digits.
TEST(StatisticText, WritesEveryAmountAsANumber)
{
    struct Case {
        std::int64_t cents;
        const char* text;
    };
    const Case cases[] = {
        {0, "00000.00"},
        {7, "00000.07"},
        {123456, "01234.56"},
        {5000000, "50000.00"},
        {9999999, "99999.99"},
        {12345678, "123456.78"},
        {-7, "-0000.07"},
        {-123456, "-1234.56"},
        {-1234567, "-12345.67"},
        {2147483647, "21474836.47"},
        {-2147483647 - 1, "-21474836.48"},
        {100, "00001.00"},
        {-100, "-0001.00"},
        {-99, "-0000.99"},
        {99999999, "999999.99"},
        {-999999, "-9999.99"},
        {-1234, "-0012.34"},
        {-1000000, "-10000.00"},
        // Beyond 32 bits: the figures of balances at the ends of the range, corrected.
        {4294967294, "42949672.94"},
        {11062980474, "110629804.74"},
        {12345678901, "123456789.01"},
        {-5531490238, "-55314902.38"},
        {std::numeric_limits<std::int64_t>::max(), "92233720368547758.07"},
        {std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08"},
    };
    for (const Case& c : cases) {
        // The longest text, that of the 64-bit minimum, has 21 characters, 22 with its terminator,
        // so 24 bytes hold every case.
        std::array<char, 24> text;
        // The filler gives the terminator check below its meaning: a byte that happened to be zero
        // already would pass it.
        text.fill('#');
        const int n = statisticText(c.cents, text);
        EXPECT_EQ(std::string(text.data(), static_cast<std::size_t>(n)), c.text) << c.cents;
        EXPECT_EQ(text[static_cast<std::size_t>(n)], '\0') << c.cents;
    }
}

} // namespace
} // namespace hl
