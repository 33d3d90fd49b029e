// Keys standing for clicks, pressed with XTEST, in one table for every page: a key leaves the
// page its click leaves, as the page models draw it from the layout, and the key's picture is,
// pixel for pixel, the picture the equivalent click leaves from the same start. The Balances
// page shows the household's years, each with balances of its own, so that the traces tell
// which year is shown; the series pages show the default series.
#include "household.h"
#include "series_checks.h"
#include "support/page_layout.h"

#include <X11/keysym.h>

#include <optional>
#include <variant>
#include <vector>

namespace {

using screen::BalancesView;
using screen::householdPage;
using screen::Point;
using screen::yearClick;
using series::View;

// The tab strip with the tab's label lit: what the tab shows below it is not looked at.
struct TabStrip {
    int tab;
};
// What a page shows: the Balances page, a series page, or another page's tab strip.
using Shown = std::variant<BalancesView, View, TabStrip>;

struct KeyCase {
    const char* name;
    int tab;                    // the page the key is pressed on, drawn from scratch
    std::optional<Point> first; // a click before the key, to pick what the key changes
    Shown before;               // the page after that click
    KeySym key;
    unsigned modifiers; // Mod2Mask: pressed with Num Lock on, which is then turned off again
    Point click;        // the click the key stands for
    Shown after;        // the page either leaves
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class KeyAsClick : public series::SeriesTest, public ::testing::WithParamInterface<KeyCase> {
  protected:
    void SetUp() override
    {
        series::writeDefaultFiles(folder());
        for (int year = 1991; year <= 2001; ++year)
            folder().writeYear(year, screen::householdYear(year));
        start();
    }

    // The page drawn from scratch by its tab's button, then the first click. A click that is
    // to bring a modelled series page waits for it when the window differs from it.
    void fromTheStart(const KeyCase& c)
    {
        drawWindow(c.tab);
        if (!c.first) return;
        if (const View* view = std::get_if<View>(&c.before))
            clickTo(c.first->x, c.first->y, page(*view));
        else
            click(c.first->x, c.first->y);
    }
    xdrive::Picture clickFor(const KeyCase& c)
    {
        if (const View* view = std::get_if<View>(&c.after))
            return clickTo(c.click.x, c.click.y, page(*view));
        return click(c.click.x, c.click.y, 1, screen::Change::expected);
    }
    void expectShown(const xdrive::Picture& shot, const Shown& shown)
    {
        if (const View* view = std::get_if<View>(&shown)) {
            series::expectPage(shot, page(*view));
        } else if (const BalancesView* balances = std::get_if<BalancesView>(&shown)) {
            EXPECT_TRUE(screen::looksLike(display(), shot, screen::balancesPage(*balances)));
        } else {
            EXPECT_TRUE(screen::looksLike(display(), shot,
                                          screen::tabStrip(std::get<TabStrip>(shown).tab),
                                          screen::tabStripRows));
        }
    }
};

TEST_P(KeyAsClick, LeavesThePageOfItsClick)
{
    const KeyCase& c = GetParam();
    fromTheStart(c);
    const xdrive::Picture byClick = clickFor(c);
    fromTheStart(c);
    const xdrive::Picture byKey = press(c.key, c.modifiers, screen::Change::expected);
    if (c.modifiers & Mod2Mask) press(XK_Num_Lock); // Num Lock off again
    expectShown(byKey, c.after);
    EXPECT_TRUE(byKey == byClick) << "the key's picture is not its click's:\n"
                                  << series::differences(byClick, byKey, series::wholeWindow);
}

constexpr Point tabButton(int tab)
{
    return {hl::test::tabs::middleX(tab), hl::test::tabs::middleY};
}
// Item k of a series page's menu, and view option i of a series page, inside their bands.
constexpr Point menuItem(int k) { return {400, series::itemY(k)}; }
constexpr Point option(int i) { return {150, series::optionY(i)}; }
// Option i of the Balances page alone: rows 392 to 403 for option 0, 405 to 420 for option 1.
constexpr Point balancesOption(int i) { return {150, 397 + 15 * i}; }

BalancesView asRecordedIn(int year) { return householdPage(year, false); }

const View income = View::fresh(1), utilities = View::fresh(series::utilitiesTab),
           summary = View::fresh(series::summaryTab), analysis = View::fresh(series::analysisTab);
constexpr std::array<bool, 3> recorded{true, false, false}, both{false, false, true};
constexpr int balances = 0, utilitiesTab = series::utilitiesTab, summaryTab = series::summaryTab,
              analysisTab = series::analysisTab;

// The one table of keys, the Balances page's first.
const KeyCase keyCases[] = {
    // The Balances page: the year, the view, and the tabs from it.
    KeyCase{"DownToTheNextYear", balances, yearClick(1995), householdPage(1995), XK_Down, 0,
            yearClick(1996), householdPage(1996)},
    KeyCase{"UpFromTheFirstYearToTheLast", balances, std::nullopt, householdPage(1991), XK_Up, 0,
            yearClick(2001), householdPage(2001)},
    KeyCase{"DownFromTheLastYearToTheFirst", balances, yearClick(2001), householdPage(2001),
            XK_Down, 0, yearClick(1991), householdPage(1991)},
    KeyCase{"UpKeepsTheViewAsRecorded", balances, balancesOption(0), asRecordedIn(1991), XK_Up, 0,
            yearClick(2001), asRecordedIn(2001)},
    KeyCase{"OneShowsMoneyAsRecorded", balances, yearClick(1993), householdPage(1993), XK_1, 0,
            balancesOption(0), asRecordedIn(1993)},
    KeyCase{"KeypadTwoWithNumLock", balances, balancesOption(0), asRecordedIn(1991), XK_KP_2,
            Mod2Mask, balancesOption(1), householdPage(1991)},
    KeyCase{"RightToIncome", balances, yearClick(1995), householdPage(1995), XK_Right, 0,
            tabButton(1), TabStrip{1}},
    KeyCase{"LeftRoundToAnalysis", balances, yearClick(1995), householdPage(1995), XK_Left, 0,
            tabButton(7), TabStrip{7}},
    KeyCase{"RightWithShiftHeld", balances, std::nullopt, householdPage(1991), XK_Right, ShiftMask,
            tabButton(1), TabStrip{1}},
    // The series pages: the tabs, the menu (both ways round) and the view options.
    KeyCase{"RightFromIncomeToTaxation", 1, menuItem(3), income.picked(3), XK_Right, 0,
            tabButton(2), View::fresh(2)},
    KeyCase{"LeftFromTaxationToIncome", 2, option(0), View::fresh(2).options(recorded), XK_Left, 0,
            tabButton(1), income},
    KeyCase{"DownFromElectricityToGas", utilitiesTab, std::nullopt, utilities, XK_Down, 0,
            menuItem(1), utilities.picked(1)},
    KeyCase{"UpFromTheFirstItemToTheLast", analysisTab, std::nullopt, analysis, XK_Up, 0,
            menuItem(7), analysis.picked(7)},
    KeyCase{"DownFromTheLastItemToTheFirst", summaryTab, menuItem(4), summary.picked(4), XK_Down, 0,
            menuItem(0), summary.picked(0)},
    KeyCase{"OneShowsSeriesMoneyAsRecorded", 5, menuItem(2), View::fresh(5).picked(2), XK_1, 0,
            option(0), View::fresh(5).picked(2).options(recorded)},
    KeyCase{"ThreeShowsBoth", 3, std::nullopt, View::fresh(3), XK_3, 0, option(2),
            View::fresh(3).options(both)},
    KeyCase{"TwoAfterOne", 1, option(0), income.options(recorded), XK_2, 0, option(1),
            income.options({false, true, false})},
    KeyCase{"KeypadThreeWithNumLock", summaryTab, menuItem(1), summary.picked(1), XK_KP_3, Mod2Mask,
            option(2), summary.picked(1).options(both)},
};

// The cases of the pages drawn from the tab given or not: each half in a program run of its own.
std::vector<KeyCase> casesWhere(bool onBalances)
{
    std::vector<KeyCase> cases;
    for (const KeyCase& c : keyCases)
        if ((c.tab == balances) == onBalances) cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Balances, KeyAsClick, ::testing::ValuesIn(casesWhere(true)),
                         screen::CaseName());
INSTANTIATE_TEST_SUITE_P(Series, KeyAsClick, ::testing::ValuesIn(casesWhere(false)),
                         screen::CaseName());

} // namespace
