// Keys without a display: each key does exactly what its click does (the same primitives in
// the same order and colours, the same view state), the arrows go round, and every other key,
// or a key held with Control or Alt, does nothing.
// GoogleTest before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "view.h"

#include "app/keys.h"
#include "app/shell.h"
#include "support/data_files.h"
#include "support/page_layout.h"
#include "support/scratch.h"
#include "view/state.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <string>

using namespace routing;

namespace {

constexpr int itemCounts[8] = {11, 6, 6, 5, 6, 7, 5, 8};

// Click points of the layout, at the edges of their zones: the rightmost column of a tab
// button on the strip's top row; the right end of the menu zone on an item's first row; the
// last column of the page column on the first row that picks an option alone.
void clickTab(int tab) { press(hl::test::tabs::right(tab), hl::test::tabs::top); }
void clickItem(int item) { press(499, 76 + 18 * item); }
void clickOption(int tab, int option)
{
    constexpr int seriesRows[3] = {310, 322, 340}, balanceRows[2] = {392, 405};
    press(290, tab == 0 ? balanceRows[option] : seriesRows[option]);
}

// A page with something in every file it draws, so that an item or a view mode shows.
class KeysTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        for (const char* name :
             {"inc_me.dat", "incwif.dat", "taxinc.dat", "fixmor.dat", "utelec.dat", "utgas.dat",
              "elekwh.dat", "carpch.dat", "sp_tax.dat", "surp3.dat", "pppd.dat"})
            hl::test::writeValues(name, std::vector<std::int32_t>(35, 3000000));
        for (int year = 1991; year <= 2001; ++year)
            hl::test::writeValues("sav" + std::to_string(year) + ".dat",
                                  std::vector<std::int32_t>(2 * 366, 100000 * (year - 1990)));
    }

    // The viewer on the tab, with the item and then the view option picked by clicks.
    static void startOn(int tab, int item, int option)
    {
        clickTab(tab);
        clickItem(item);
        clickOption(tab, option);
    }

    hl::test::WorkingFolder dir_;
};

enum class Key { Right, Left, Down, Up, One, Two, Three };

struct KeyCase {
    KeySym sym;
    Key key;
};

const KeyCase keyCases[] = {{XK_Right, Key::Right}, {XK_Left, Key::Left}, {XK_Down, Key::Down},
                            {XK_Up, Key::Up},       {XK_1, Key::One},     {XK_2, Key::Two},
                            {XK_3, Key::Three},     {XK_KP_1, Key::One},  {XK_KP_2, Key::Two},
                            {XK_KP_3, Key::Three}};

// The click each key stands for, on the tab with the item picked; nothing for 3 on Balances.
void equivalentClick(Key key, int tab, int item)
{
    const int n = itemCounts[tab];
    switch (key) {
    case Key::Right:
        clickTab((tab + 1) % 8);
        break;
    case Key::Left:
        clickTab((tab + 7) % 8);
        break;
    case Key::Down:
        clickItem((item + 1) % n);
        break;
    case Key::Up:
        clickItem((item + n - 1) % n);
        break;
    case Key::One:
        clickOption(tab, 0);
        break;
    case Key::Two:
        clickOption(tab, 1);
        break;
    case Key::Three:
        if (tab != 0) clickOption(tab, 2);
        break;
    }
}

TEST_F(KeysTest, EveryKeyDoesWhatItsClickDoes)
{
    // From the first and from the last item, in the as-recorded view, so that a key that
    // keeps the item, the view or the tab shows.
    for (int tab = 0; tab < 8; ++tab)
        for (int item : {0, itemCounts[tab] - 1})
            for (const KeyCase& c : keyCases)
                for (unsigned state : {0u, unsigned{ShiftMask | LockMask | Mod2Mask}}) {
                    SCOPED_TRACE("tab " + std::to_string(tab) + ", item " + std::to_string(item) +
                                 ", keysym " + std::to_string(c.sym) + ", state " +
                                 std::to_string(state));
                    startOn(tab, item, 0);
                    const Outcome byClick = outcomeOf([&] { equivalentClick(c.key, tab, item); });
                    startOn(tab, item, 0);
                    const Outcome byKey = outcomeOf([&] { hl::pressKey(c.sym, state); });
                    EXPECT_EQ(byKey.ops, byClick.ops);
                    EXPECT_EQ(byKey.tab, byClick.tab);
                    EXPECT_EQ(byKey.item, byClick.item);
                    EXPECT_EQ(byKey.mode, byClick.mode);
                    EXPECT_FALSE(byKey.close);
                }
}

TEST_F(KeysTest, ArrowsGoRound)
{
    struct Case {
        KeySym sym;
        int tab, item;     // where the key is pressed
        int toTab, toItem; // where it leads
    };
    const Case cases[] = {
        {XK_Right, 7, 0, 0, 0}, {XK_Left, 0, 0, 7, 0}, {XK_Right, 0, 0, 1, 0},
        {XK_Down, 0, 10, 0, 0}, {XK_Up, 0, 0, 0, 10},  {XK_Down, 6, 4, 6, 0},
        {XK_Up, 7, 0, 7, 7},    {XK_Down, 5, 2, 5, 3}, {XK_Up, 3, 4, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("keysym " + std::to_string(c.sym) + " on tab " + std::to_string(c.tab));
        startOn(c.tab, c.item, 0);
        ASSERT_EQ(hl::viewShown().item, c.item);
        const Outcome o = outcomeOf([&] { hl::pressKey(c.sym, 0); });
        EXPECT_EQ(o.tab, c.toTab);
        EXPECT_EQ(o.item, c.toItem);
        ASSERT_FALSE(o.ops.empty());
    }
}

TEST_F(KeysTest, CloseKeysAskToCloseAndDrawNothing)
{
    struct Case {
        KeySym sym;
        unsigned state;
        bool closes;
    };
    const Case cases[] = {
        {XK_q, 0, true},
        {XK_Q, ShiftMask, true},
        {XK_Q, LockMask, true},
        {XK_Escape, 0, true},
        {XK_q, ControlMask, true},
        {XK_q, ControlMask | Mod2Mask, true},
        {XK_Q, ControlMask | ShiftMask, true},
        {XK_q, Mod1Mask, false},
        {XK_q, ControlMask | Mod1Mask, false},
        {XK_Escape, ControlMask, false},
        {XK_w, ControlMask, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("keysym " + std::to_string(c.sym) + ", state " + std::to_string(c.state));
        startOn(5, 3, 2);
        const Outcome o = outcomeOf([&] { hl::pressKey(c.sym, c.state); });
        EXPECT_EQ(o.close, c.closes);
        EXPECT_TRUE(o.ops.empty());
        EXPECT_EQ(o.tab, 5);
        EXPECT_EQ(o.item, 3);
        EXPECT_EQ(o.mode, 2);
    }
}

TEST_F(KeysTest, OtherKeysAndChordsDoNothing)
{
    struct Case {
        int tab;
        KeySym sym;
        unsigned state;
    };
    const Case cases[] = {
        {0, XK_3, 0},
        {0, XK_KP_3, Mod2Mask},
        {2, XK_a, 0},
        {2, XK_Return, 0},
        {2, XK_space, 0},
        {2, XK_Tab, 0},
        {2, XK_F1, 0},
        {2, XK_4, 0},
        {2, XK_0, 0},
        {2, XK_KP_4, Mod2Mask},
        {2, XK_KP_End, 0},
        {2, XK_KP_Right, 0},
        {2, XK_exclam, ShiftMask},
        {2, XK_Home, 0},
        {2, NoSymbol, 0},
        {2, XK_Right, ControlMask},
        {2, XK_Down, Mod1Mask},
        {2, XK_1, ControlMask},
        {4, XK_KP_2, Mod1Mask | Mod2Mask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tab " + std::to_string(c.tab) + ", keysym " + std::to_string(c.sym) +
                     ", state " + std::to_string(c.state));
        startOn(c.tab, 1, 0);
        const Outcome o = outcomeOf([&] { hl::pressKey(c.sym, c.state); });
        EXPECT_TRUE(o.ops.empty());
        EXPECT_FALSE(o.close);
        EXPECT_EQ(o.tab, c.tab);
        EXPECT_EQ(o.item, 1);
        EXPECT_EQ(o.mode, 0);
    }
}

} // namespace
