// A tour done again without the viewer's code: its Xlib calls, and its file reads.
#pragma once

#include "recording.h"

#include <X11/Xlib.h>

namespace bench {

// Makes exactly the recorded calls as Xlib calls on the drawable the viewer's primitives draw
// on (the window at 1x, the pixmap above). The colours go to XSetForeground as the pages asked
// for them: at depth 24 they are the pixels. Above 1x each Present shows its box enlarged
// with the one XRenderComposite of the drawing layer.
void replay(Display* display, Drawable drawable, GC gc, const Recording& recording);
// The same for the calls from index first up to (not including) index end.
void replay(Display* display, Drawable drawable, GC gc, const Recording& recording,
            std::size_t first, std::size_t end);

// The replay with each file read again where the tour read it among the calls.
void replayWithReads(Display* display, Drawable drawable, GC gc, const Tour& tour);

} // namespace bench
