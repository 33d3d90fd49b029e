// Keys on the series pages, pressed with XTEST. A key leaves the page its click leaves, as the
// page model draws it from the layout; and the key's picture is, pixel for pixel, the picture
// the equivalent click leaves from the same start.
#include "series_checks.h"

#include <X11/keysym.h>

#include <optional>

namespace series {
namespace {

struct ClickPoint {
    int x, y;
};

struct KeyCase {
    const char* name;
    int tab;                         // the page the key is pressed on, drawn from scratch
    std::optional<ClickPoint> first; // a click before the key, to pick what the key changes
    View before;                     // the page after that click
    KeySym key;
    bool numLock; // pressed with Num Lock on, which is then turned off again
    ClickPoint click;  // the click the key stands for
    View after;   // the page either leaves
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class KeyAsClick : public SeriesTest, public ::testing::WithParamInterface<KeyCase> {
  protected:
    void fromTheStart(const KeyCase& c)
    {
        drawWindow(c.tab);
        if (c.first) clickTo(c.first->x, c.first->y, page(c.before));
    }
};

TEST_P(KeyAsClick, LeavesThePageOfItsClick)
{
    const KeyCase& c = GetParam();
    fromTheStart(c);
    const xdrive::Picture byClick = clickTo(c.click.x, c.click.y, page(c.after));
    fromTheStart(c);
    const xdrive::Picture byKey = press(c.key, c.numLock ? Mod2Mask : 0u, screen::Change::expected);
    if (c.numLock) press(XK_Num_Lock);
    expectPage(byKey, page(c.after));
    EXPECT_TRUE(byKey == byClick) << "the key's picture is not its click's:\n"
                                  << differences(byClick, byKey, wholeWindow);
}

constexpr ClickPoint tabButton(int tab) { return {tabX(tab), tabY}; }
constexpr ClickPoint menuItem(int k) { return {400, itemY(k)}; }
constexpr ClickPoint option(int i) { return {150, optionY(i)}; }

const View income = View::fresh(1), utilities = View::fresh(utilitiesTab),
           summary = View::fresh(summaryTab), analysis = View::fresh(analysisTab);
constexpr std::array<bool, 3> recorded{true, false, false}, both{false, false, true};

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyAsClick,
    ::testing::Values(KeyCase{"RightFromIncomeToTaxation", 1, menuItem(3), income.picked(3),
                              XK_Right, false, tabButton(2), View::fresh(2)},
                      KeyCase{"LeftFromTaxationToIncome", 2, option(0),
                              View::fresh(2).options(recorded), XK_Left, false, tabButton(1),
                              income},
                      KeyCase{"DownFromElectricityToGas", utilitiesTab, std::nullopt, utilities,
                              XK_Down, false, menuItem(1), utilities.picked(1)},
                      KeyCase{"UpFromTheFirstItemToTheLast", analysisTab, std::nullopt, analysis,
                              XK_Up, false, menuItem(7), analysis.picked(7)},
                      KeyCase{"DownFromTheLastItemToTheFirst", summaryTab, menuItem(4),
                              summary.picked(4), XK_Down, false, menuItem(0), summary.picked(0)},
                      KeyCase{"OneShowsMoneyAsRecorded", 5, menuItem(2), View::fresh(5).picked(2),
                              XK_1, false, option(0), View::fresh(5).picked(2).options(recorded)},
                      KeyCase{"ThreeShowsBoth", 3, std::nullopt, View::fresh(3), XK_3, false,
                              option(2), View::fresh(3).options(both)},
                      KeyCase{"TwoAfterOne", 1, option(0), income.options(recorded), XK_2, false,
                              option(1), income.options({false, true, false})},
                      KeyCase{"KeypadThreeWithNumLock", summaryTab, menuItem(1), summary.picked(1),
                              XK_KP_3, true, option(2), summary.picked(1).options(both)}),
    screen::CaseName());

} // namespace
} // namespace series
