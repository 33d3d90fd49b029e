// Hearthledger: a viewer for a household's financial history.
//
// main first answers the command line (--help, --version, --scale, or the data folder to
// enter: the one named, or a workbook's own, which the data tool imports it into), starts
// following the folder (follow.h: saves of its workbook imported again by the data tool as a
// child process, imports into it shown), then opens the display, creates the one 640x480 window
// (every pixel an N by N block at scale N, a matter of the drawing layer alone) and polls the event
// queue five times a second, taking at most one event per pass. An exposure redraws the whole
// window (drawWindow: the tab strip, then the page of the current tab); a button-1 press goes to
// the click router routeClick, which switches tabs, opens the page's chapter of the online book, or
// lets the page's item menu and view options take the click and redraw the plot. A key press
// (keys.cpp) stands for one of those clicks, or for the close request. Every plot reads its
// data file again each time it is drawn, under the folder's set lock, so that a page shows
// one whole set of files. The window manager's close request ends the loop once the queue has
// run empty. Start reading main().
#include "app/command_line.h"
#include "app/events.h"
#include "app/follow.h"
#include "app/scale_choice.h"
#include "app/shell.h"
#include "app/window.h"
#include "draw/x.h"

#include <X11/Xlib.h>

#include <cstdio>

using namespace hl;

int main(int argc, char** argv)
{
    if (auto answered = takeCommandLine(argc, argv)) return *answered;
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
    writeCurrencySigns();
    run();
    XCloseDisplay(display);
    return 0;
}
