// The handler table without a display: which events reach the routing, and which ask to close.
// GoogleTest before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "view.h"

#include "app/events.h"
#include "app/window.h"
#include "draw/palette.h"
#include "draw/x.h"
#include "support/scratch.h"

#include <X11/Xlib.h>

#include <string>

using namespace routing;

namespace {

class EventsTest : public ::testing::Test {
  protected:
    hl::test::WorkingFolder dir_;
};

TEST_F(EventsTest, AnExposureRedrawsTheWholeWindowOnItsDefaults)
{
    press(94 + 73 * 3, 17); // House
    press(400, 76 + 18 * 2);
    const Outcome o = outcomeOf([] { expose(); });
    ASSERT_FALSE(o.ops.empty());
    const hl::test::Op& first = o.ops.front();
    EXPECT_EQ(first.kind, hl::test::Op::Fill);
    EXPECT_EQ(first.colour, hl::palette::black);
    EXPECT_EQ(first.x1, 0);
    EXPECT_EQ(first.y1, 0);
    EXPECT_EQ(first.x2, 640);
    EXPECT_EQ(first.y2, 480);
    EXPECT_EQ(o.tab, 3);
    EXPECT_EQ(o.item, 0);
    EXPECT_EQ(o.mode, 1);
}

TEST_F(EventsTest, OnlyButtonOneClicksWhateverTheModifiers)
{
    struct Case {
        unsigned button, state;
        bool switches;
    };
    const Case cases[] = {{Button1, 0, true},           {Button1, ShiftMask, true},
                          {Button1, ControlMask, true}, {Button2, 0, false},
                          {Button3, 0, false},          {Button4, 0, false},
                          {Button5, 0, false},          {8, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button) + ", state " + std::to_string(c.state));
        press(94, 17); // Balances
        const Outcome o = outcomeOf([&] { press(64 + 73 * 6, 30, c.button, c.state); });
        EXPECT_EQ(o.tab, c.switches ? 6 : 0);
        EXPECT_EQ(o.ops.empty(), !c.switches);
    }
}

// At scale N a window point stands for the point of the 1x picture whose N by N block holds it:
// the last pixel of the block of x 94 + 73i still switches to tab i, and neither the first
// pixel of the next block, between two buttons, nor the last pixel of the block of 34 + 73i,
// the button's leftmost column, does.
TEST_F(EventsTest, AtAScaleAClickActsAsThe1xClickOfItsBlock)
{
    for (int n : {2, 3, 4}) {
        SCOPED_TRACE("scale " + std::to_string(n));
        hl::draw::zoom = n;
        press(n * 94 + n - 1, n * 17); // Balances
        const Outcome o = outcomeOf([&] { press(n * (94 + 73 * 6) + n - 1, n * 37 + n - 1); });
        EXPECT_EQ(o.tab, 6);
        EXPECT_FALSE(o.ops.empty());
        press(n * 94 + n - 1, n * 17); // Balances
        for (int x : {n * (95 + 73 * 6), n * (34 + 73 * 5) + n - 1}) {
            const Outcome none = outcomeOf([&] { press(x, n * 20); });
            EXPECT_TRUE(none.ops.empty()) << "x " << x;
            EXPECT_EQ(none.tab, 0) << "x " << x;
        }
    }
    hl::draw::zoom = 1;
}

TEST_F(EventsTest, OnlyTheWindowManagersDeleteRequestAsksToClose)
{
    struct Case {
        const char* name;
        Atom type;
        int format;
        long first;
        bool closes;
    };
    const Case cases[] = {
        {"the close request", hl::wmProtocols, 32, static_cast<long>(hl::wmDeleteWindow), true},
        {"another protocol", hl::wmProtocols, 32, static_cast<long>(hl::wmDeleteWindow) + 1, false},
        {"another type", hl::wmProtocols + 7, 32, static_cast<long>(hl::wmDeleteWindow), false},
        {"8-bit data", hl::wmProtocols, 8, static_cast<long>(hl::wmDeleteWindow), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = outcomeOf([&] {
            XEvent ev{};
            ev.xclient.type = ClientMessage;
            ev.xclient.message_type = c.type;
            ev.xclient.format = c.format;
            ev.xclient.data.l[0] = c.first;
            hl::handle(ev);
        });
        EXPECT_EQ(o.close, c.closes);
        EXPECT_TRUE(o.ops.empty());
    }
}

TEST_F(EventsTest, EventsWithoutAHandlerDoNothing)
{
    press(94 + 73 * 2, 17);
    for (int type : {0, 1, KeyRelease, ButtonRelease, MotionNotify, ConfigureNotify, MapNotify,
                     LASTEvent, LASTEvent + 5, -1}) {
        SCOPED_TRACE("event type " + std::to_string(type));
        const Outcome o = outcomeOf([&] {
            XEvent ev{};
            ev.type = type;
            hl::handle(ev);
        });
        EXPECT_TRUE(o.ops.empty());
        EXPECT_FALSE(o.close);
        EXPECT_EQ(o.tab, 2);
    }
}

} // namespace
