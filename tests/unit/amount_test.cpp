// showInt: amounts in cents as the Balances page writes them.
#include "balances/plot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace hl {
namespace {

TEST(ShowInt, WritesEveryAmountAsANumber)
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
        {-1000000, "-10000.00"},
        // Beyond 32 bits: the figures of balances at the ends of the range, corrected.
        {4294967294, "42949672.94"},
        {11062980474, "110629804.74"},
        {-5531490238, "-55314902.38"},
        {std::numeric_limits<std::int64_t>::max(), "92233720368547758.07"},
        {std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08"},
    };
    for (const Case& c : cases) EXPECT_EQ(std::string(showInt(c.cents)), c.text) << c.cents;
}

} // namespace
} // namespace hl
