// The four primitives as the pages call them in the benchmark. The link (--wrap) sends the
// pages' calls of hl::draw here first; with no recording on they go straight on to the
// viewer's real primitives, so the tour draws through the very code the viewer runs. While
// recording, the drawing layer's box of what was drawn is kept as the viewer's primitives keep
// it, and each present records the box it would show.
#include "recording.h"

#include "draw/canvas.h"
#include "draw/x.h"

#include <algorithm>
#include <string_view>

namespace {
bench::Recording* recording = nullptr;
}

extern "C" {
void __real__ZN2hl4draw6colourEj(std::uint32_t rgb);
void __real__ZN2hl4draw4fillEiiii(int x, int y, int w, int h);
void __real__ZN2hl4draw4lineEiiii(int x1, int y1, int x2, int y2);
void __real__ZN2hl4draw4textEiiSt17basic_string_viewIcSt11char_traitsIcEE(int x, int y,
                                                                          std::string_view s);
void __real__ZN2hl4draw7presentEv();

void __wrap__ZN2hl4draw6colourEj(std::uint32_t rgb)
{
    if (!recording) return __real__ZN2hl4draw6colourEj(rgb);
    recording->calls.push_back({bench::Call::Colour, rgb, 0, 0, 0, 0});
}

void __wrap__ZN2hl4draw4fillEiiii(int x, int y, int w, int h)
{
    if (!recording) return __real__ZN2hl4draw4fillEiiii(x, y, w, h);
    recording->calls.push_back({bench::Call::Fill, 0, x, y, w, h});
    hl::draw::touched(x, y, x + w - 1, y + h - 1);
}

void __wrap__ZN2hl4draw4lineEiiii(int x1, int y1, int x2, int y2)
{
    if (!recording) return __real__ZN2hl4draw4lineEiiii(x1, y1, x2, y2);
    recording->calls.push_back({bench::Call::Line, 0, x1, y1, x2, y2});
    hl::draw::touched(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

void __wrap__ZN2hl4draw4textEiiSt17basic_string_viewIcSt11char_traitsIcEE(int x, int y,
                                                                          std::string_view s)
{
    if (!recording)
        return __real__ZN2hl4draw4textEiiSt17basic_string_viewIcSt11char_traitsIcEE(x, y, s);
    const int at = static_cast<int>(recording->texts.size());
    recording->texts += s;
    recording->calls.push_back({bench::Call::Text, 0, x, y, at, static_cast<int>(s.size())});
    hl::draw::touchedText(x, y, static_cast<int>(s.size()));
}

void __wrap__ZN2hl4draw7presentEv()
{
    if (!recording) return __real__ZN2hl4draw7presentEv();
    hl::draw::Box box;
    if (!hl::draw::takeTouched(box)) box = {};
    recording->calls.push_back({bench::Call::Present, 0, box.x, box.y, box.width, box.height});
}
}

namespace bench {

long Recording::count(Call::Kind kind) const
{
    long n = 0;
    for (const Call& c : calls) n += c.kind == kind;
    return n;
}

void record(Recording& into)
{
    into = {};
    recording = &into;
}

void stop() { recording = nullptr; }

void replay(Display* display, Drawable drawable, GC gc, const Recording& r)
{
    replay(display, drawable, gc, r, 0, r.calls.size());
}

void replay(Display* display, Drawable drawable, GC gc, const Recording& r, std::size_t first,
            std::size_t end)
{
    for (std::size_t i = first; i < end; ++i) {
        const Call& c = r.calls[i];
        switch (c.kind) {
        case Call::Colour:
            XSetForeground(display, gc, c.rgb);
            break;
        case Call::Fill:
            XFillRectangle(display, drawable, gc, c.a, c.b, static_cast<unsigned>(c.c),
                           static_cast<unsigned>(c.d));
            break;
        case Call::Line:
            XDrawLine(display, drawable, gc, c.a, c.b, c.c, c.d);
            break;
        case Call::Text:
            XDrawString(display, drawable, gc, c.a, c.b, r.texts.data() + c.c, c.d);
            break;
        case Call::Present:
            if (hl::draw::zoom > 1 && c.c > 0) hl::draw::show(c.a, c.b, c.c, c.d);
            break;
        }
    }
}

} // namespace bench
