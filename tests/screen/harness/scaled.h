// The viewer at scale N, N the test's parameter, on the household's balances and the default
// series files. The session reads the window at 1x after checking that every N by N block is
// one colour, so each picture is compared with the same page models as at 1x.
#pragma once

#include "household.h"
#include "series_checks.h"

#include <string>

namespace screen {

class ScaledTest : public series::SeriesTest, public ::testing::WithParamInterface<int> {
  protected:
    ScaledTest()
        : SeriesTest(SessionOptions().withArguments({"--scale", std::to_string(GetParam())}))
    {
    }
    void SetUp() override
    {
        series::writeDefaultFiles(folder());
        for (int year = firstYear; year <= lastYear; ++year)
            folder().writeYear(year, householdYear(year));
        start();
        ASSERT_EQ(scale(), GetParam());
    }
    ::testing::AssertionResult showsBalances(int year, bool corrected = true)
    {
        return looksLike(server(), shot(), balancesPage(householdPage(year, corrected)));
    }
};

inline std::string scaleName(const ::testing::TestParamInfo<int>& info)
{
    return "At" + std::to_string(info.param) + "x";
}

} // namespace screen
