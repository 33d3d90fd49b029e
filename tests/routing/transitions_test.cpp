// The view's transitions on their own: a click at a point and a key each take a view to the
// next and name what of the window changes, drawing nothing; and what the pickers then show
// lit. Expected views come from the layout's zones and bands.
// GoogleTest before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "view.h"

#include "app/click.h"
#include "app/keys.h"
#include "app/shell.h"
#include "draw/palette.h"
#include "support/scratch.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <string>

using namespace routing;
using hl::Change;
using hl::View;

namespace {

// The view a page drawn from scratch shows, and the same with a choice made.
constexpr View fresh(int tab) { return View{.tab = tab}; }
// optionsLit is a set of bits, bit n for option n: 1 is option 0 alone, 3 is options 0 and 1, 6 is
// options 1 and 2. mode is the single option in force, so a shared row gives, say, mode 1 with
// bits 3.
constexpr View chosen(int tab, int item, int mode, bool itemLit, unsigned optionsLit)
{
    // The values fill View's members in declaration order. item and mode both take an int, so
    // swapping those two in View would still compile and quietly change the tables.
    return View{tab, item, mode, itemLit, optionsLit};
}

// Button i is drawn 61 columns wide from x 34 + 73 * i but answers from its second column on:
// button 2 spans 180 to 240, and 180 does nothing. Menu items take 18 rows each from row 76, so
// row 150 is item (150 - 76) / 18 = 4.
struct ClickCase {
    const char* name;
    View from;
    hl::Point at;
    View to;
    // plot and chapter also come with an unchanged view, so comparing views alone could not tell
    // them from none.
    Change change;
};

// clang-format off
const ClickCase clickCases[] = {
    {"rightmost column of a button switches", chosen(1, 3, 0, true, 1), {94 + 73 * 5, 17}, fresh(5), Change::window},
    {"the current tab's button opens it afresh", chosen(3, 2, 2, true, 4), {94 + 73 * 3, 37}, fresh(3), Change::window},
    {"a button's leftmost column does nothing", chosen(1, 3, 0, true, 1), {34 + 73 * 2, 20}, chosen(1, 3, 0, true, 1), Change::none},
    {"between two buttons does nothing", fresh(2), {100, 30}, fresh(2), Change::none},
    {"right of the last button does nothing", fresh(2), {606, 30}, fresh(2), Change::none},
    {"row 16 is in the page column", chosen(1, 2, 0, true, 1), {40, 16}, chosen(1, 2, 0, true, 1), Change::plot},
    {"the link's first point", fresh(4), {35, 438}, fresh(4), Change::chapter},
    {"the link's last point", fresh(4), {449, 447}, fresh(4), Change::chapter},
    {"left of the link, in the page column", fresh(4), {34, 440}, fresh(4), Change::plot},
    {"right of the link", fresh(4), {450, 440}, fresh(4), Change::none},
    {"below the link", fresh(4), {300, 448}, fresh(4), Change::none},
    {"row 93 is item 0's", chosen(2, 4, 0, true, 1), {400, 93}, chosen(2, 0, 0, true, 1), Change::item},
    {"row 94 is item 1's", fresh(2), {499, 94}, chosen(2, 1, 1, true, 2), Change::item},
    {"row 75 is in the zone on no item", chosen(2, 4, 0, true, 1), {335, 75}, chosen(2, 0, 0, false, 1), Change::item},
    {"Summary: row 168 is in the zone on no item", chosen(6, 3, 2, true, 4), {400, 168}, chosen(6, 0, 2, false, 4), Change::item},
    {"Summary: row 169 is in no zone", chosen(6, 3, 2, true, 4), {400, 169}, chosen(6, 3, 2, true, 4), Change::none},
    {"Analysis: the last row of the zone", fresh(7), {400, 218}, chosen(7, 7, 1, true, 2), Change::item},
    {"Balances: the plot's right part picks 1995", fresh(0), {400, 150}, chosen(0, 4, 1, true, 2), Change::item},
    {"Balances: row 268 is the zone's last", fresh(0), {400, 268}, chosen(0, 10, 1, true, 2), Change::item},
    {"Balances: row 269 is in no zone", fresh(0), {400, 269}, fresh(0), Change::none},
    {"option 0 alone", fresh(1), {100, 310}, chosen(1, 0, 0, true, 1), Change::options},
    {"options 0 and 1 share row 321", chosen(1, 2, 0, true, 1), {290, 321}, chosen(1, 2, 1, true, 3), Change::options},
    {"options 1 and 2 share row 339", fresh(1), {34, 339}, chosen(1, 0, 2, true, 6), Change::options},
    {"option 2 alone", fresh(1), {100, 355}, chosen(1, 0, 2, true, 4), Change::options},
    {"above the options band only the plot", chosen(1, 0, 2, true, 4), {100, 305}, chosen(1, 0, 2, true, 4), Change::plot},
    {"Balances: option 0 alone", fresh(0), {100, 392}, chosen(0, 0, 0, true, 1), Change::options},
    {"Balances: both options share row 404", fresh(0), {100, 404}, chosen(0, 0, 1, true, 3), Change::options},
    {"Balances: option 1 alone", chosen(0, 3, 0, true, 1), {100, 420}, chosen(0, 3, 1, true, 2), Change::options},
    {"Balances: row 421 only the plot", chosen(0, 3, 0, true, 1), {100, 421}, chosen(0, 3, 0, true, 1), Change::plot},
    {"right of the page column, left of the menu", fresh(1), {291, 200}, fresh(1), Change::none},
    {"below the menu zone", fresh(1), {400, 300}, fresh(1), Change::none},
    {"right of the menu zone", fresh(1), {500, 100}, fresh(1), Change::none},
};
// clang-format on

TEST(Transitions, AClickTakesTheViewToTheNextAndDrawsNothing)
{
    // The record is shared by the whole process, so drawing left by an earlier test would fail the
    // check for an empty one below.
    hl::test::ops.clear();
    // A copy, so that the comparison after the loop is with the state before it and not with the
    // live view itself.
    const View before = hl::viewShown();
    for (const ClickCase& c : clickCases) {
        SCOPED_TRACE(c.name);
        const hl::Step step = hl::clicked(c.from, c.at);
        EXPECT_EQ(step.view, c.to);
        EXPECT_EQ(step.change, c.change);
    }
    EXPECT_TRUE(hl::test::ops.empty());
    EXPECT_EQ(hl::viewShown(), before);
}

// Arrows wrap at both ends: Up from item 0 on tab 0 gives 10, Down from item 4 on tab 6 gives 0.
// An item picked by key is lit even if none was before, while the options keep their lighting,
// even a pair such as bits 3.
struct KeyCase {
    const char* name;
    View from;
    KeySym sym;
    // X modifier bits held with the key: Mod2Mask must not stop keypad 3 from working, while
    // Mod1Mask makes Down do nothing.
    unsigned state;
    View to;
    Change change;
};

// clang-format off
const KeyCase keyCases[] = {
    {"Right opens the next tab afresh", chosen(2, 3, 0, true, 1), XK_Right, 0, fresh(3), Change::window},
    {"Right from the last tab to the first", chosen(7, 7, 2, true, 4), XK_Right, 0, fresh(0), Change::window},
    {"Left from the first tab to the last", fresh(0), XK_Left, 0, fresh(7), Change::window},
    {"Down picks the next item, lit", chosen(2, 0, 0, false, 3), XK_Down, 0, chosen(2, 1, 0, true, 3), Change::item},
    {"Down from the last item to the first", chosen(6, 4, 2, true, 4), XK_Down, 0, chosen(6, 0, 2, true, 4), Change::item},
    {"Up from the first year to the last", fresh(0), XK_Up, 0, chosen(0, 10, 1, true, 2), Change::item},
    {"1 lights option 0 alone", chosen(1, 0, 1, true, 3), XK_1, 0, chosen(1, 0, 0, true, 1), Change::options},
    {"keypad 3 with Num Lock", fresh(5), XK_KP_3, Mod2Mask, chosen(5, 0, 2, true, 4), Change::options},
    {"3 on the Balances page does nothing", fresh(0), XK_3, 0, fresh(0), Change::none},
    {"q asks to close", chosen(4, 1, 0, true, 1), XK_q, 0, chosen(4, 1, 0, true, 1), Change::close},
    {"Ctrl+Q asks to close", fresh(4), XK_Q, ControlMask | ShiftMask, fresh(4), Change::close},
    {"Alt+Down does nothing", fresh(4), XK_Down, Mod1Mask, fresh(4), Change::none},
    {"an unbound key does nothing", fresh(4), XK_Return, 0, fresh(4), Change::none},
};
// clang-format on

TEST(Transitions, AKeyTakesTheViewToTheNextAndDrawsNothing)
{
    hl::test::ops.clear();
    const View before = hl::viewShown();
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(c.name);
        const hl::Step step = hl::pressed(c.from, c.sym, c.state);
        EXPECT_EQ(step.view, c.to);
        EXPECT_EQ(step.change, c.change);
    }
    EXPECT_TRUE(hl::test::ops.empty());
    EXPECT_EQ(hl::viewShown(), before);
}

// Both steps redraw the window but keep different amounts: exposed keeps the tab alone, refreshed
// keeps tab, item and mode and works out the lighting again from them.
TEST(Transitions, AnExposureShowsTheDefaultsAndNewFiguresKeepTheChoice)
{
    const View picked = chosen(7, 0, 1, false, 3); // after clicks on no item and a shared row
    // The inner parentheses hold the braces' commas together; without them the preprocessor would
    // split the macro's arguments there.
    EXPECT_EQ(hl::exposed(picked), (hl::Step{fresh(7), Change::window}));
    // Item 0 becomes lit again and the pair of options shrinks to the one in force: mode 1 leaves
    // only bit 1, so 3 becomes 2.
    EXPECT_EQ(hl::refreshed(picked), (hl::Step{chosen(7, 0, 1, true, 2), Change::window}));
    const View year = chosen(0, 5, 0, true, 1);
    EXPECT_EQ(hl::refreshed(year), (hl::Step{year, Change::window}));
}

// What the pickers draw lit after a click: the texts in their colours, the rest in text grey.
class Lit : public ::testing::Test {
  protected:
    // Finds texts by their x alone, in drawing order: options are at 34, this menu at 335. Other
    // texts at the same x are returned too, so an expected list must be complete.
    static std::vector<std::uint32_t> coloursOfTextsAt(int x)
    {
        std::vector<std::uint32_t> colours;
        for (const hl::test::Op& op : hl::test::ops)
            if (op.kind == hl::test::Op::Text && op.x1 == x) colours.push_back(op.colour);
        return colours;
    }
    hl::test::WorkingFolder dir_;
};

TEST_F(Lit, ARowTwoOptionsShareLightsBoth)
{
    using namespace hl::palette;
    press(94 + 73 * 1, 17); // Income
    // The returned outcome is not needed: the record still holds this click's drawing, without
    // that of the press before it.
    outcomeOf([] { press(100, 321); });
    EXPECT_EQ(coloursOfTextsAt(34), (std::vector<std::uint32_t>{green, yellow, textGrey}));
    outcomeOf([] { press(100, 339); });
    EXPECT_EQ(coloursOfTextsAt(34), (std::vector<std::uint32_t>{textGrey, yellow, white}));
    press(94, 17); // Balances
    // Exactly two colours also means that the click redrew none of the page's other texts at x 34,
    // such as the money scale.
    outcomeOf([] { press(100, 404); });
    EXPECT_EQ(coloursOfTextsAt(34), (std::vector<std::uint32_t>{green, yellow}));
}

TEST_F(Lit, AClickOnNoItemLightsNoneAndShowsItemZero)
{
    using namespace hl::palette;
    press(94 + 73 * 6, 17); // Summary
    press(400, 76 + 18 * 3);
    // Five items of 18 rows from row 76 end at row 165, but the zone goes on to row 168, so this
    // click is in it below the last item.
    const Outcome o = outcomeOf([] { press(400, 168); });
    EXPECT_EQ(o.item, 0);
    // Five texts, not six: the click draws the items again but not the heading, which shares their
    // x.
    EXPECT_EQ(coloursOfTextsAt(335), std::vector<std::uint32_t>(5, textGrey));
    // New figures draw the choice again from scratch: item 0, lit.
    outcomeOf([] { hl::refreshWindow(); });
    const std::vector<std::uint32_t> menu = coloursOfTextsAt(335);
    // ASSERT, since with a shorter list the indexing and begin() + 2 below would run past its end.
    ASSERT_EQ(menu.size(), 6u); // the heading, then the five items
    EXPECT_EQ(menu[1], green);
    EXPECT_EQ(std::vector<std::uint32_t>(menu.begin() + 2, menu.end()),
              std::vector<std::uint32_t>(4, textGrey));
}

} // namespace
