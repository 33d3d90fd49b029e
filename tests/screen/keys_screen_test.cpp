// Keys on the Balances page, pressed with XTEST. A key leaves the page its click leaves, as the
// page model draws it from the layout, and the key's picture is, pixel for pixel, the picture
// the equivalent click leaves from the same start.
#include "household.h"

#include <X11/keysym.h>

#include <optional>

using namespace screen;

namespace {

constexpr Point tab_button(int tab) { return {64 + 73 * tab, 27}; }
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
    void from_the_start(const KeyCase& c)
    {
        click_at(tab_button(0));
        if (c.first) click_at(*c.first);
    }
    ::testing::AssertionResult shows(const KeyCase& c)
    {
        return c.page ? shows_page(*c.page) : shows_tab(c.tab);
    }
};

TEST_P(KeyAsClick, LeavesThePageOfItsClick)
{
    const KeyCase& c = GetParam();
    start();
    from_the_start(c);
    const xdrive::Picture by_click = click(c.click.x, c.click.y, 1, Change::expected);
    from_the_start(c);
    const xdrive::Picture by_key = press(c.key, c.modifiers, Change::expected);
    if (c.modifiers & Mod2Mask) press(XK_Num_Lock); // Num Lock off again
    EXPECT_TRUE(shows(c));
    EXPECT_TRUE(by_key == by_click) << "the key's picture is not its click's";
}

BalancesView as_recorded_in(int year) { return household_page(year, false); }

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyAsClick,
    ::testing::Values(KeyCase{"DownToTheNextYear", year_click(1995), XK_Down, 0, year_click(1996),
                              household_page(1996)},
                      KeyCase{"UpFromTheFirstYearToTheLast", std::nullopt, XK_Up, 0,
                              year_click(2001), household_page(2001)},
                      KeyCase{"DownFromTheLastYearToTheFirst", year_click(2001), XK_Down, 0,
                              year_click(1991), household_page(1991)},
                      KeyCase{"UpKeepsTheViewAsRecorded", option(0), XK_Up, 0, year_click(2001),
                              as_recorded_in(2001)},
                      KeyCase{"OneShowsMoneyAsRecorded", year_click(1993), XK_1, 0, option(0),
                              as_recorded_in(1993)},
                      KeyCase{"KeypadTwoWithNumLock", option(0), XK_KP_2, Mod2Mask, option(1),
                              household_page(1991)},
                      KeyCase{"RightToIncome", year_click(1995), XK_Right, 0, tab_button(1),
                              std::nullopt, 1},
                      KeyCase{"LeftRoundToAnalysis", year_click(1995), XK_Left, 0, tab_button(7),
                              std::nullopt, 7},
                      KeyCase{"RightWithShiftHeld", std::nullopt, XK_Right, ShiftMask,
                              tab_button(1), std::nullopt, 1}),
    CaseName());

} // namespace
