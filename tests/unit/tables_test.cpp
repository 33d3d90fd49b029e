// The catalogue, the inflation factors and the saturating conversions.
#include "data/catalogue.h"
#include "data/convert.h"
#include "data/factors.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

namespace hl {
namespace {

TEST(Catalogue, ItemCountsAndLabelsPerTab)
{
    // One count per tab, in tab order. The loop indexes this array up to tabCount, so a new tab
    // needs its count here.
    const int counts[] = {11, 6, 6, 5, 6, 7, 5, 8};
    for (int t = 0; t < tabCount; ++t) EXPECT_EQ(itemCount(t), counts[t]) << "tab " << t;
    EXPECT_EQ(itemLabel(0, 0), "1991");
    EXPECT_EQ(itemLabel(0, 10), "2001");
    EXPECT_EQ(itemLabel(1, 3), "Child Belefit");
    EXPECT_EQ(itemLabel(7, 7), "Per Person Per Day");
}

TEST(Catalogue, FilesBehindTheItems)
{
    EXPECT_STREQ(seriesFile(1, 0), "inc_me.dat");
    EXPECT_STREQ(seriesFile(1, 5), "inctot.dat");
    // The same file as item 5 of tab 1, which is why the series lists hold one entry more than
    // there are distinct files.
    EXPECT_STREQ(seriesFile(6, 0), "inctot.dat");
    EXPECT_STREQ(seriesFile(4, 1), "utgas.dat");
    EXPECT_STREQ(consumptionFile(0), "elekwh.dat");
    EXPECT_STREQ(consumptionFile(1), "gaskwh.dat");
    // The items of tab 7 do not follow the numbers in the file names: item 0 is surp3.dat.
    const char* surplus[] = {"surp3.dat", "surp1.dat", "surp4.dat", "surp2.dat"};
    for (int m = 0; m < 4; ++m) EXPECT_STREQ(seriesFile(7, m), surplus[m]);
    EXPECT_STREQ(balanceFile(0), "sav1991.dat");
    EXPECT_STREQ(balanceFile(10), "sav2001.dat");
}

TEST(Catalogue, FortyFourDistinctSeriesFiles)
{
    std::set<std::string> all;
    int entries = 0;
    // Starts at 1 because tab 0 lists the balance years, whose files come from balanceFile.
    for (int t = 1; t < tabCount; ++t)
        for (const SeriesEntry& e : seriesList(t)) {
            all.insert(std::string(e.file));
            ++entries;
        }
    EXPECT_EQ(entries, 45);
    EXPECT_EQ(all.size(), 44u);
    // Compared as sets, so the order of seriesFiles() does not matter here; only its first name is
    // pinned below.
    std::set<std::string> listed;
    for (std::string_view f : seriesFiles()) listed.insert(std::string(f));
    EXPECT_EQ(listed, all);
    EXPECT_EQ(seriesFiles().front(), "inc_me.dat");
}

TEST(Factors, EndAtOneInTwoThousandAndFallStrictly)
{
    // Index 0 is 1966, so 34 is 2000 and 25 is 1991. The comparisons are exact, with no tolerance.
    EXPECT_EQ(inflationFactors[34], 1.0);
    EXPECT_EQ(inflationFactors[0], 11.06377835626627);
    EXPECT_EQ(inflationFactors[25], 1.2879004329004329);
    for (std::size_t i = 1; i < inflationFactors.size(); ++i)
        EXPECT_LT(inflationFactors[i], inflationFactors[i - 1]) << i;
    EXPECT_EQ(factorOf(34), 1.0);
    EXPECT_EQ(factorOf(35), 1.0) << "2001 takes the factor of 2000";
}

TEST(ToInt, TruncatesTowardZeroAndSaturates)
{
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    struct Case {
        double in;
        int out;
    };
    // Converting a double outside int's range is undefined in C++, so the limits must be tested
    // before the cast. 2147483647.5 lies above the maximum yet ends on it, and -2147483648.0 is
    // the minimum itself.
    const Case doubles[] = {{2.9, 2},    {-2.9, -2},         {0.0, 0},           {1e12, hi},
                            {-1e12, lo}, {2147483647.5, hi}, {-2147483648.0, lo}};
    for (const Case& c : doubles) EXPECT_EQ(toInt(c.in), c.out) << c.in;
    EXPECT_EQ(toInt(std::numeric_limits<double>::quiet_NaN()), 0);
    // The braces pick the 64-bit integer overload. 4294967296 is 2^32, whose low 32 bits are zero,
    // so plain narrowing would give 0 instead of the maximum.
    EXPECT_EQ(toInt(std::int64_t{4294967296}), hi);
    EXPECT_EQ(toInt(std::int64_t{-4294967296}), lo);
    EXPECT_EQ(toInt(std::int64_t{-12}), -12);
}

TEST(ToInt64, KeepsProductsPast32BitsWholeAndSaturatesOnlyAt64)
{
    constexpr std::int64_t lo = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int64_t>::max();
    struct Case {
        double in;
        std::int64_t out;
    };
    // The first two are the 32-bit extremes times the 1991 factor, which must survive whole. -2^63
    // is exact as a double, but 2^63 - 1 is not and rounds up to 2^63, so an upper check has to
    // exclude that value.
    const Case cases[] = {{2147483647.0 * 1.2879004329004329, 2765745118},
                          {-2147483648.0 * 1.2879004329004329, -2765745119},
                          {-2.9, -2},
                          {9.3e18, hi},
                          {-9.3e18, lo},
                          {1e300, hi},
                          {-9223372036854775808.0, lo}};
    for (const Case& c : cases) EXPECT_EQ(toInt64(c.in), c.out) << c.in;
    // NaN compares false with both limits, so it needs a test of its own to become 0.
    EXPECT_EQ(toInt64(std::numeric_limits<double>::quiet_NaN()), 0);
}

} // namespace
} // namespace hl
