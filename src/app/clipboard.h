// The page copied to the CLIPBOARD selection (Ctrl+C): the window's picture as image/png and
// the page's figures as a table, in UTF-8 text and in HTML, served as ICCCM has a selection
// owner do it.
#pragma once

#include <X11/Xlib.h>

#include <array>

namespace hl::clipboard {

// Takes the page on screen, the view of tab, item and mode, and makes the viewer the
// CLIPBOARD's owner. Its picture and table are made here, once; a paste only sends them.
void copy(int tab, int item, int mode);

// The events of a selection owner: the requests, the loss of the selection, and the property
// deletions by which a requestor takes an INCR transfer chunk by chunk.
constexpr std::array<int, 3> eventTypes{SelectionRequest, SelectionClear, PropertyNotify};
void handleEvent(const XEvent& ev);

// Answers every selection event queued, before the pass takes its one event: a requestor
// waits for each answer, as a drag source does.
void takeRequests();

// At exit, while the viewer owns the CLIPBOARD and a clipboard manager runs: hands the data
// to it (SAVE_TARGETS), serving its requests for a few seconds at most.
void handOver();

} // namespace hl::clipboard
