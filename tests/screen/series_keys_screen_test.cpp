// Keys on the series pages, pressed with XTEST. A key leaves the page its click leaves, as the
// page model draws it from the layout; and the key's picture is, pixel for pixel, the picture
// the equivalent click leaves from the same start.
#include "series_checks.h"

#include <X11/keysym.h>

#include <optional>

namespace series {
namespace {

struct Click {
    int x, y;
};

struct KeyCase {
    const char* name;
    int tab;                    // the page the key is pressed on, drawn from scratch
    std::optional<Click> first; // a click before the key, to pick what the key changes
    View before;                // the page after that click
    KeySym key;
    bool num_lock; // pressed with Num Lock on, which is then turned off again
    Click click;   // the click the key stands for
    View after;    // the page either leaves
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class KeyAsClick : public SeriesTest, public ::testing::WithParamInterface<KeyCase> {
  protected:
    void from_the_start(const KeyCase& c)
    {
        show_tab(c.tab);
        if (c.first) click_to(c.first->x, c.first->y, page(c.before));
    }
};

TEST_P(KeyAsClick, LeavesThePageOfItsClick)
{
    const KeyCase& c = GetParam();
    from_the_start(c);
    const xdrive::Picture by_click = click_to(c.click.x, c.click.y, page(c.after));
    from_the_start(c);
    const xdrive::Picture by_key =
        press(c.key, c.num_lock ? Mod2Mask : 0u, screen::Change::expected);
    if (c.num_lock) press(XK_Num_Lock);
    expect_page(by_key, page(c.after));
    EXPECT_TRUE(by_key == by_click) << "the key's picture is not its click's:\n"
                                    << differences(by_click, by_key, wholeWindow);
}

constexpr Click tab_button(int tab) { return {tab_x(tab), tab_y}; }
constexpr Click menu_item(int k) { return {400, item_y(k)}; }
constexpr Click option(int i) { return {150, option_y(i)}; }

const View income = View::fresh(1), utilities = View::fresh(utilities_tab),
           summary = View::fresh(summary_tab), analysis = View::fresh(analysis_tab);
constexpr std::array<bool, 3> recorded{true, false, false}, both{false, false, true};

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyAsClick,
    ::testing::Values(KeyCase{"RightFromIncomeToTaxation", 1, menu_item(3), income.picked(3),
                              XK_Right, false, tab_button(2), View::fresh(2)},
                      KeyCase{"LeftFromTaxationToIncome", 2, option(0),
                              View::fresh(2).options(recorded), XK_Left, false, tab_button(1),
                              income},
                      KeyCase{"DownFromElectricityToGas", utilities_tab, std::nullopt, utilities,
                              XK_Down, false, menu_item(1), utilities.picked(1)},
                      KeyCase{"UpFromTheFirstItemToTheLast", analysis_tab, std::nullopt, analysis,
                              XK_Up, false, menu_item(7), analysis.picked(7)},
                      KeyCase{"DownFromTheLastItemToTheFirst", summary_tab, menu_item(4),
                              summary.picked(4), XK_Down, false, menu_item(0), summary.picked(0)},
                      KeyCase{"OneShowsMoneyAsRecorded", 5, menu_item(2), View::fresh(5).picked(2),
                              XK_1, false, option(0), View::fresh(5).picked(2).options(recorded)},
                      KeyCase{"ThreeShowsBoth", 3, std::nullopt, View::fresh(3), XK_3, false,
                              option(2), View::fresh(3).options(both)},
                      KeyCase{"TwoAfterOne", 1, option(0), income.options(recorded), XK_2, false,
                              option(1), income.options({false, true, false})},
                      KeyCase{"KeypadThreeWithNumLock", summary_tab, menu_item(1),
                              summary.picked(1), XK_KP_3, true, option(2),
                              summary.picked(1).options(both)}),
    screen::CaseName());

} // namespace
} // namespace series
