// showInt: amounts in cents as the Balances page writes them.
#include "balances/plot.h"

#include <gtest/gtest.h>

#include <string>

namespace hl {
namespace {

TEST(ShowInt, WritesEveryAmountAsANumber)
{
    struct Case {
        int cents;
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
    };
    for (const Case& c : cases) EXPECT_EQ(std::string(showInt(c.cents)), c.text) << c.cents;
}

} // namespace
} // namespace hl
