// Keys on the Balances page, pressed with XTEST. A key leaves the page its click leaves, as the
// page model draws it from the layout, and the key's picture is, pixel for pixel, the picture
// the equivalent click leaves from the same start.
#include "household.h"
#include "support/page_layout.h"

#include <X11/keysym.h>

#include <optional>

using namespace screen;

namespace {

constexpr Point tabButton(int tab)
{
    return {hl::test::tabs::middleX(tab), hl::test::tabs::middleY};
}
// Option i of the Balances page alone: rows 392 to 403 for option 0, 405 to 420 for option 1.
constexpr Point option(int i) { return {150, 397 + 15 * i}; }

struct KeyCase {
    const char* name;
    std::optional<Point> first; // a click before the key, on the Balances page drawn afresh
    KeySym key;
    unsigned modifiers;
    Point click; // the click the key stands for
    // What either leaves: the Balances page, or the tab strip of another page.
    std::optional<BalancesView> page;
    int tab = 0;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class KeyAsClick : public HouseholdTest, public ::testing::WithParamInterface<KeyCase> {
  protected:
    void fromTheStart(const KeyCase& c)
    {
        clickAt(tabButton(0));
        if (c.first) clickAt(*c.first);
    }
    ::testing::AssertionResult shows(const KeyCase& c)
    {
        return c.page ? showsPage(*c.page) : showsTab(c.tab);
    }
};

TEST_P(KeyAsClick, LeavesThePageOfItsClick)
{
    const KeyCase& c = GetParam();
    start();
    fromTheStart(c);
    const xdrive::Picture byClick = click(c.click.x, c.click.y, 1, Change::expected);
    fromTheStart(c);
    const xdrive::Picture byKey = press(c.key, c.modifiers, Change::expected);
    if (c.modifiers & Mod2Mask) press(XK_Num_Lock); // Num Lock off again
    EXPECT_TRUE(shows(c));
    EXPECT_TRUE(byKey == byClick) << "the key's picture is not its click's";
}

BalancesView asRecordedIn(int year) { return householdPage(year, false); }

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyAsClick,
    ::testing::Values(
        KeyCase{"DownToTheNextYear", yearClick(1995), XK_Down, 0, yearClick(1996),
                householdPage(1996)},
        KeyCase{"UpFromTheFirstYearToTheLast", std::nullopt, XK_Up, 0, yearClick(2001),
                householdPage(2001)},
        KeyCase{"DownFromTheLastYearToTheFirst", yearClick(2001), XK_Down, 0, yearClick(1991),
                householdPage(1991)},
        KeyCase{"UpKeepsTheViewAsRecorded", option(0), XK_Up, 0, yearClick(2001),
                asRecordedIn(2001)},
        KeyCase{"OneShowsMoneyAsRecorded", yearClick(1993), XK_1, 0, option(0), asRecordedIn(1993)},
        KeyCase{"KeypadTwoWithNumLock", option(0), XK_KP_2, Mod2Mask, option(1),
                householdPage(1991)},
        KeyCase{"RightToIncome", yearClick(1995), XK_Right, 0, tabButton(1), std::nullopt, 1},
        KeyCase{"LeftRoundToAnalysis", yearClick(1995), XK_Left, 0, tabButton(7), std::nullopt, 7},
        KeyCase{"RightWithShiftHeld", std::nullopt, XK_Right, ShiftMask, tabButton(1), std::nullopt,
                1}),
    CaseName());

} // namespace
