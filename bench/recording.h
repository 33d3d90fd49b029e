// The recording layer of the tour: while a recording is on, the pages' drawing calls are
// written into it instead of going to the real primitives.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct Call {
    enum Kind : std::uint8_t { Colour, Fill, Line, Text, Present } kind;
    std::uint32_t rgb; // Colour: the 0xRRGGBB value the page asked for
    int a, b, c, d;    // Fill x y w h; Line x1 y1 x2 y2; Text x y, then offset and length;
                       // Present: the box shown enlarged, x y w h (w 0 for none)
    bool operator==(const Call&) const = default;
};

struct Recording {
    std::vector<Call> calls;
    std::string texts; // the bytes of every Text call, back to back
    bool operator==(const Recording&) const = default;
    [[nodiscard]] long count(Call::Kind kind) const;
};

// Records until stop(); the pages draw nothing meanwhile.
void record(Recording& into);
void stop();

// Makes exactly the recorded calls as Xlib calls on the drawable the viewer's primitives draw
// on (the window at 1x, the pixmap above). The colours go to XSetForeground as the pages asked
// for them: at depth 24 they are the pixels. Above 1x each Present shows its box enlarged
// with the one XRenderComposite of the drawing layer.
void replay(Display* display, Drawable drawable, GC gc, const Recording& recording);
// The same for the calls from index first up to (not including) index end.
void replay(Display* display, Drawable drawable, GC gc, const Recording& recording,
            std::size_t first, std::size_t end);

} // namespace bench
