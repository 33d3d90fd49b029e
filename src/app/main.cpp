// Hearthledger: a viewer for a household's financial history.
//
// main first answers the command line (--help, --version, --scale, or the data folder to
// enter: the one named, or a workbook's own, which the data tool imports it into), starts
// following the folder (follow.h: saves of its workbook imported again by the data tool as a
// child process, imports into it shown), then opens the display, creates the one 640x480 window
// (every pixel an N by N block at scale N, a matter of the drawing layer alone) and polls the
// event queue five times a second, taking at most one event per pass (events.cpp).
//
// What the window shows is one value, the view (view/state.h): the tab, the menu's item and the
// view mode. A button-1 press becomes clicked(view, point) (click.cpp), a key pressed(view,
// keysym) (keys.cpp): pure transitions to the next view, each with the change it makes to the
// window, and every rule of the pages inside them. take (shell.cpp) keeps the new view and
// draws what the change names: the whole window (a tab switch, an exposure, new figures), or
// the menu or the options and then the plot; or it opens the page's chapter of the online
// book. The pages draw the view they are given and decide nothing. Every plot reads its data
// file again each time it is drawn, under the folder's set lock, so that a page shows one whole
// set of files. The window manager's close request ends the loop once the queue has run empty.
// Start reading main().
#include "access/access.h"
#include "app/command_line.h"
#include "app/events.h"
#include "app/follow.h"
#include "app/scale_choice.h"
#include "app/screen_reader.h"
#include "app/window.h"
#include "draw/x.h"
#include "live/own_cache.h"

#include <X11/Xlib.h>

#include <cstdio>

using namespace hl;

int main(int argc, char** argv)
{
    if (auto answered = takeCommandLine(argc, argv)) return *answered;
    live::sweepCacheNow(); // the cache folders of workbooks long gone
    display = XOpenDisplay(nullptr);
    if (display) follow::start(bookAsked);
    if (!display) {
        std::fputs("Cannot open display\n", stderr);
        return 1;
    }
    draw::loadColours();
    draw::zoom = chooseScale(scaleAsked);
    openWindow();
    draw::enlarge();
    access::startOnBus(display);
    run();
    access::stop();
    XCloseDisplay(display);
    return 0;
}
