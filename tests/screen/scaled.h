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
        : SeriesTest(SessionOptions().with_arguments({"--scale", std::to_string(GetParam())}))
    {
    }
    void SetUp() override
    {
        series::write_default_files(folder());
        for (int year = first_year; year <= last_year; ++year)
            folder().write_year(year, household_year(year));
        start();
        ASSERT_EQ(scale(), GetParam());
    }
    ::testing::AssertionResult shows_balances(int year, bool corrected = true)
    {
        return looks_like(server(), shot(), balances_page(household_page(year, corrected)));
    }
};

inline std::string scale_name(const ::testing::TestParamInfo<int>& info)
{
    return "At" + std::to_string(info.param) + "x";
}

} // namespace screen
