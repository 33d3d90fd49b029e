// A household for tests that move around the page: every year from 1991 to 2001 has a full
// file with balances of its own, so the traces tell which year is shown.
#pragma once

#include "balances_page.h"
#include "session.h"

namespace screen {

Records householdYear(int year);

// The page of the year drawn from the household's file, with the year and the view mode lit.
BalancesView householdPage(int year, bool corrected = true);

class HouseholdTest : public ScreenTest {
  protected:
    void SetUp() override;
    void clickAt(Point p, unsigned button = 1) { click(p.x, p.y, button); }
    ::testing::AssertionResult showsPage(const BalancesView& view);
    // The tab strip with the tab's label lit; what the tab shows below it is not looked at.
    ::testing::AssertionResult showsTab(int tab);
};

// Option 0 of the view options: money as recorded.
constexpr Point asRecorded{100, 392};

} // namespace screen
