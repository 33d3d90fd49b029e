// The household's files and pages.
#include "household.h"

namespace screen {

Records household_year(int year)
{
    // Both figures grow with k, so no two years share them and a page tells its year: two years
    // after first_year, k = 2 gives 140000 and 60000.
    int k = year - first_year;
    return sameEveryDay(days_in(year), 100000 + 20000 * k, 50000 + 5000 * k);
}

BalancesView household_page(int year, bool corrected)
{
    BalancesView view{
        .year = year, .corrected = corrected, .year_lit = year, .file = household_year(year)};
    // A corrected view keeps the default options_lit.
    if (!corrected) view.options_lit = {true, false};
    return view;
}

void HouseholdTest::SetUp()
{
    // Writes the same records household_page expects, so the two must change together.
    for (int year = first_year; year <= last_year; ++year)
        folder().write_year(year, household_year(year));
}

::testing::AssertionResult HouseholdTest::shows_page(const BalancesView& view)
{
    return looks_like(server(), shot(), balances_page(view));
}

::testing::AssertionResult HouseholdTest::shows_tab(int tab)
{
    return looks_like(server(), shot(), tab_strip(tab), tab_strip_rows);
}

} // namespace screen
