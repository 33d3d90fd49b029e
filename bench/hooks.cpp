// The wrapped primitives, open and read of tour_record.
#include "hooks.h"

#include "draw/canvas.h"

#include <cstdarg>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace {
// Null means no recording is on. It points at the caller's Tour, which must therefore outlive the
// recording.
bench::Tour* tour = nullptr;
int lastOpened = -1; // the descriptor of the last file noted, until its first read
} // namespace

extern "C" {
// The linker's --wrap matches symbol names, so these are the mangled names of the hl::draw
// functions; a changed parameter type there changes the name needed here.
void __real__ZN2hl4draw6colourEj(std::uint32_t rgb);
void __real__ZN2hl4draw4fillEiiii(int x, int y, int w, int h);
void __real__ZN2hl4draw4lineEiiii(int x1, int y1, int x2, int y2);
void __real__ZN2hl4draw4textEiiSt17basic_string_viewIcSt11char_traitsIcEE(int x, int y,
                                                                          std::string_view s);
void __real__ZN2hl4draw7presentEv();
int __real_open(const char* path, int flags, ...);
ssize_t __real_read(int fd, void* to, std::size_t count);

void __wrap__ZN2hl4draw6colourEj(std::uint32_t rgb)
{
    if (tour) tour->drawing.calls.push_back({bench::Call::Colour, rgb, 0, 0, 0, 0});
    __real__ZN2hl4draw6colourEj(rgb);
}

void __wrap__ZN2hl4draw4fillEiiii(int x, int y, int w, int h)
{
    if (tour) tour->drawing.calls.push_back({bench::Call::Fill, 0, x, y, w, h});
    __real__ZN2hl4draw4fillEiiii(x, y, w, h);
}

void __wrap__ZN2hl4draw4lineEiiii(int x1, int y1, int x2, int y2)
{
    if (tour) tour->drawing.calls.push_back({bench::Call::Line, 0, x1, y1, x2, y2});
    __real__ZN2hl4draw4lineEiiii(x1, y1, x2, y2);
}

void __wrap__ZN2hl4draw4textEiiSt17basic_string_viewIcSt11char_traitsIcEE(int x, int y,
                                                                          std::string_view s)
{
    if (tour) {
        bench::Recording& r = tour->drawing;
        // The offset is taken before the bytes are appended: with 5 bytes held, a 3-byte text is
        // noted as offset 5, length 3.
        const int at = static_cast<int>(r.texts.size());
        r.texts += s;
        r.calls.push_back({bench::Call::Text, 0, x, y, at, static_cast<int>(s.size())});
    }
    __real__ZN2hl4draw4textEiiSt17basic_string_viewIcSt11char_traitsIcEE(x, y, s);
}

void __wrap__ZN2hl4draw7presentEv()
{
    if (!tour) return __real__ZN2hl4draw7presentEv();
    hl::draw::Box box;
    // Width 0 makes the replay skip this present.
    if (!hl::draw::takeTouched(box)) box = {};
    tour->drawing.calls.push_back({bench::Call::Present, 0, box.x, box.y, box.width, box.height});
}

int __wrap_open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list rest;
        va_start(rest, flags);
        mode = static_cast<mode_t>(va_arg(rest, unsigned));
        va_end(rest);
    }
    const int fd = __real_open(path, flags, mode);
    if (tour) {
        // Noted even when the open failed. With 12 calls recorded, replayWithReads makes calls 0
        // to 11 before this read.
        tour->reads.push_back({tour->drawing.calls.size(), path, flags, 0});
        lastOpened = fd;
    }
    return fd;
}

ssize_t __wrap_read(int fd, void* to, std::size_t count)
{
    // lastOpened belongs to the newest entry, so back() is the right one; a file still unread when
    // another is opened keeps limit 0.
    if (tour && fd >= 0 && fd == lastOpened) {
        tour->reads.back().limit = count;
        lastOpened = -1;
    }
    return __real_read(fd, to, count);
}
}

namespace bench {

void startRecording(Tour& into)
{
    into = {};
    tour = &into;
    // Descriptor numbers are reused: one left from an earlier recording could match a read before
    // this one's first open, when reads is empty and back() is invalid.
    lastOpened = -1;
}

void stopRecording() { tour = nullptr; }

} // namespace bench
