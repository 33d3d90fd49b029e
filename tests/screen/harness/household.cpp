// The household's files and pages.
#include "household.h"

namespace screen {

// Each year's balances grow with its distance from 1991, so 1993 holds 140000 and 60000 cents on
// every day; the files written in SetUp and the expected pages both come from this one function.
Records householdYear(int year)
{
    int k = year - firstYear;
    return sameEveryDay(daysIn(year), 100000 + 20000 * k, 50000 + 5000 * k);
}

BalancesView householdPage(int year, bool corrected)
{
    BalancesView view{
        .year = year, .corrected = corrected, .yearLit = year, .file = householdYear(year)};
    // The view's defaults light option 1, so only the uncorrected page has to switch.
    if (!corrected) view.optionsLit = {true, false};
    return view;
}

void HouseholdTest::SetUp()
{
    for (int year = firstYear; year <= lastYear; ++year)
        folder().writeYear(year, householdYear(year));
}

::testing::AssertionResult HouseholdTest::showsPage(const BalancesView& view)
{
    return looksLike(server(), shot(), balancesPage(view));
}

::testing::AssertionResult HouseholdTest::showsTab(int tab)
{
    return looksLike(server(), shot(), tabStrip(tab), tabStripRows);
}

} // namespace screen
