// Names people give their sheets and files, folded and matched to the household's sources,
// and the source a near miss comes closest to.
#include "table/sources.h"

#include <gtest/gtest.h>

namespace {

using hl::tool::closestSource;
using hl::tool::editDistance;
using hl::tool::foldedName;
using hl::tool::sourceOfName;

TEST(NameFolding, LooseNamesFoldToTheSheetNames)
{
    const struct {
        const char* name;
        const char* folded;
    } cases[] = {
        {"series", "series"},
        {" Series ", "series"},
        {"SERIES.CSV", "series"},
        {"Balances 1991", "balances-1991"},
        {"balances_1991", "balances-1991"},
        {"balances-1991.csv", "balances-1991"},
        {"Balances - 1991", "balances-1991"},
        {"Household  Balances__1991", "household-balances-1991"},
        {"-balances-1993", "-balances-1993"}, // a leading hyphen is no space
        {".csv", ".csv"},                     // nothing before the extension
        {"   ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(foldedName(c.name), c.folded) << c.name;
}

TEST(NameFolding, OnlyTheSourcesNamesAreSources)
{
    EXPECT_EQ(sourceOfName("series"), 0);
    EXPECT_EQ(sourceOfName("balances-1991"), 1);
    EXPECT_EQ(sourceOfName("balances-2001"), 11);
    for (const char* other : {"balances-1990", "balances-2002", "series-1", "key", "", "Series"})
        EXPECT_FALSE(sourceOfName(other)) << other;
}

TEST(NameFolding, NearMissesComeClosestToTheirSource)
{
    const struct {
        const char* folded;
        int source; // -1 for none
    } cases[] = {
        {"balance-1991", 1},           // a letter short
        {"balances-91", 1},            // the year by its last two digits
        {"balances-1992-old", 2},      // holding the name
        {"householdbalances-1995", 5}, // ending in it
        {"serie", 0},
        {"my-series", 0},
        {"balances-2002", -1}, // no balances of that year
        {"balances-1990", -1},
        {"balances", -1}, // which year is not said
        {"notes", -1},
        {"sheet1", -1},
        {"key", -1},
    };
    for (const auto& c : cases) {
        std::optional<int> near = closestSource(c.folded);
        EXPECT_EQ(near.value_or(-1), c.source) << c.folded;
    }
    EXPECT_FALSE(closestSource(std::string(100000, 'a') + "series"))
        << "a name too long to be near";
}

TEST(NameFolding, EditDistanceCountsLettersPutInTakenOutOrChanged)
{
    EXPECT_EQ(editDistance("", ""), 0);
    EXPECT_EQ(editDistance("inc_me", "inc_me"), 0);
    EXPECT_EQ(editDistance("income", "inc_me"), 1);
    EXPECT_EQ(editDistance("incwife", "incwif"), 1);
    EXPECT_EQ(editDistance("kitten", "sitting"), 3);
    EXPECT_EQ(editDistance("", "abc"), 3);
}

} // namespace
