// The event loop: at most one event a pass, five passes a second, until the close request.
#pragma once

#include <X11/Xlib.h>

namespace hl {

// The window manager's close request, or a close key, has come; the loop ends once it finds
// the queue empty. Kept until then, whatever events follow.
extern bool closeRequested;

// Hands one event to the handler of its type; an event the window has no handler for does
// nothing.
void handle(const XEvent& ev);

// Polls the display's queue and hands each event to handle, one a pass; a key press taken
// drops the presses of the same key queued behind it (a held key's repeats). Each pass also
// answers every message of a drag queued (a drop of a workbook makes it the folder's source),
// and follows the data folder (follow.h): a pass that finds new figures draws the window
// again with the page, item and view mode kept. A pass draws only under the folder's set
// lock. Returns once the close request has come and the queue has run empty.
void run();

} // namespace hl
