// Clicks on the tab strip and clicks that fall in no zone: the left column of a button does
// nothing, its right column switches, and the strip's rows go nowhere else.
#include "household.h"
#include "support/page_layout.h"

using namespace screen;

namespace {

class TabStrip : public HouseholdTest {};

// Clicks made through this share one row, so only x decides what they hit.
constexpr Point tabRow(int x) { return {x, hl::test::tabs::middleY}; }
constexpr int leftColumn(int tab) { return hl::test::tabs::left(tab); }
constexpr int rightColumn(int tab) { return hl::test::tabs::right(tab); }

TEST_F(TabStrip, LeftColumnOfATabButtonDoesNothing)
{
    start();
    // With 1995 chosen, even a switch to the tab already shown would be noticed, as it would bring
    // back 1991.
    clickAt(yearClick(1995));
    for (int tab = 0; tab < 8; ++tab) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        clickAt(tabRow(leftColumn(tab)));
        EXPECT_TRUE(showsPage(householdPage(1995)));
    }
}

TEST_F(TabStrip, RightColumnOfATabButtonSwitchesToIt)
{
    start();
    // Tab 0 is the page shown at the start, so it comes last: clicked first, it would pass even if
    // the click did nothing.
    for (int tab : {1, 2, 3, 4, 5, 6, 7, 0}) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        clickAt(tabRow(rightColumn(tab)));
        EXPECT_TRUE(showsTab(tab));
    }
    EXPECT_TRUE(showsPage(householdPage(1991)));
}

TEST_F(TabStrip, CurrentTabButtonRedrawsThePageWithItsDefaults)
{
    start();
    clickAt(yearClick(1995));
    clickAt(asRecorded);
    // Both the year and the view must have left their defaults here, or the last check would pass
    // without any redraw.
    ASSERT_TRUE(showsPage(householdPage(1995, false)));
    click(60, 27);
    EXPECT_TRUE(showsPage(householdPage(1991)));
}

TEST_F(TabStrip, TabStripIsRows17To37)
{
    start();
    for (int row : {hl::test::tabs::top, hl::test::tabs::bottom}) {
        SCOPED_TRACE("row " + std::to_string(row));
        // Chosen again in each pass, because the click before it brought 1991 back and would hide
        // a row that does nothing.
        clickAt(yearClick(1995));
        click(94, row);
        EXPECT_TRUE(showsPage(householdPage(1991))) << "a full redraw brings back 1991";
    }
    clickAt(yearClick(1995));
    // Rows 16 and 38 lie one pixel outside the strip; x 94 switches on rows 17 and 37, so there
    // only the row makes the difference.
    for (Point p : {Point{94, 16}, Point{94, 38}, Point{40, 16}, Point{167, 16}, Point{167, 38}}) {
        SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ")");
        clickAt(p);
        EXPECT_TRUE(showsPage(householdPage(1995))) << "no tab switch";
    }
}

TEST_F(TabStrip, TabStripOutsideTheButtonsDoesNothing)
{
    start();
    clickAt(yearClick(1995));
    // x 95 is one pixel right of column 94, which does switch.
    for (int x : {20, 33, 95, 100, 106, 241, 460, 471, 606, 639}) {
        SCOPED_TRACE("x " + std::to_string(x));
        clickAt(tabRow(x));
        EXPECT_TRUE(showsPage(householdPage(1995)));
    }
}

TEST_F(TabStrip, ClickInNoZoneChangesNothing)
{
    start();
    clickAt(yearClick(1995));
    clickAt(asRecorded);
    for (Point p : {Point{20, 200}, Point{291, 150}, Point{300, 200}, Point{334, 100},
                    Point{500, 150}, Point{600, 300}, Point{400, 269}, Point{400, 300},
                    Point{460, 440}, Point{10, 450}, Point{639, 479}}) {
        SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ")");
        clickAt(p);
        EXPECT_TRUE(showsPage(householdPage(1995, false)));
    }
}

TEST_F(TabStrip, OnlyButtonOneIsRouted)
{
    start();
    // Nothing is reset between passes: each of the three clicks must leave the starting page as it
    // was.
    for (unsigned button : {2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("button " + std::to_string(button));
        clickAt(yearClick(1995), button);
        clickAt(asRecorded, button);
        clickAt(tabRow(rightColumn(1)), button);
        EXPECT_TRUE(showsPage(householdPage(1991)));
    }
}

} // namespace
