// The viewer's window, and the tour's clicks at positions inside the zones the click router
// gives each control.
#include "tour.h"

#include "app/click.h"
#include "app/shell.h"
#include "app/window.h"
#include "data/catalogue.h"
#include "draw/canvas.h"
#include "draw/x.h"

#include <stdexcept>
#include <string>

namespace bench {
namespace {

int clicks = 0;

void press(int x, int y)
{
    hl::take(hl::clicked(hl::viewShown(), {x, y}));
    hl::draw::present(); // as the event loop does after each event
    ++clicks;
}

// The middle of tab t's button, on the strip's rows 17 to 37.
void pressTab(int t) { press(34 + 73 * t + 30, 27); }

// Inside item k's band of the menu, which ends on the row of its label's baseline + 2.
void pressItem(int k) { press(470, 93 + 18 * k - 8); }

// Inside option i's band, in the rows the page hands to its view options.
void pressOption(int tab, int i)
{
    const int first = tab == 0 ? 404 : 321;
    press(100, first + 18 * i - 6);
}

} // namespace

void openViewer(const char* display, int scale)
{
    hl::display = XOpenDisplay(display);
    if (!hl::display) throw std::runtime_error(std::string("cannot open the display ") + display);
    hl::draw::zoom = scale;
    hl::openWindow();
    hl::draw::enlarge();
    XEvent ev;
    XWindowEvent(hl::display, hl::window, ExposureMask, &ev); // mapped and on screen
}

void closeViewer()
{
    XSync(hl::display, False);
    XCloseDisplay(hl::display);
    hl::display = nullptr;
    hl::draw::canvas = None;
}

int tour()
{
    clicks = 0;
    for (int t = 0; t < hl::tabCount; ++t) {
        pressTab(t);
        for (int k = 0; k < hl::itemCount(t); ++k) pressItem(k);
        for (int i = 0; i < (t == 0 ? 2 : 3); ++i) pressOption(t, i);
    }
    return clicks;
}

} // namespace bench
