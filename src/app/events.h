// The event loop: at most one input event a pass, five passes a second, until the close request.
#pragma once

#include <X11/Xlib.h>

namespace hl {

// The window manager's close request, or a close key, has come; the loop ends once it finds
// the queue empty. Kept until then, whatever events follow.
extern bool closeRequested;

// Hands one event to the handler of its type; an event the window has no handler for does
// nothing.
void handle(const XEvent& ev);

// Polls the display's queue and hands each event to handle, one a pass. A key press taken
// drops the presses of the same key queued behind it with no release between (a held key's
// repeats; a tap is a step of its own); an exposure taken takes every exposure queued with it
// before the next press, and draws once. Every pass first answers every message of a drag
// queued, the latest position of a drag alone (a drop of a workbook makes it the folder's
// source), and takes the close request; events sent by other clients are kept up to a bound,
// the oldest beyond it dropped. It follows the data folder (follow.h): a pass that finds new
// figures draws the window again with the page, item and view mode kept. A pass draws only
// under the folder's set lock. An X error of a drag's source ends that drag. Returns once the
// close request has come and none of the user's own input is queued, or at once when the set
// lock keeps the pass from drawing.
void run();

} // namespace hl
