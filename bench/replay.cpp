// The replay of a tour, drawn with the Xlib calls it recorded and reading its files again.
#include "replay.h"

#include "draw/x.h"

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {
namespace {

// Opens the file with the same flags, reads it up to the limit if fstat finds a regular file,
// and closes it: the system calls of the viewer's reader, in the same order.
void readAgain(const FileRead& r)
{
    static std::array<unsigned char, 4096> bytes;
    const int fd = ::open(r.name.c_str(), r.flags);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const std::size_t limit = std::min(r.limit, bytes.size());
        std::size_t got = 0;
        while (got < limit) {
            const ssize_t n = ::read(fd, bytes.data() + got, limit - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
    }
    close(fd);
}

} // namespace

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

void replayWithReads(Display* display, Drawable drawable, GC gc, const Tour& t)
{
    std::size_t drawn = 0;
    for (const FileRead& read : t.reads) {
        replay(display, drawable, gc, t.drawing, drawn, read.before);
        drawn = read.before;
        readAgain(read);
    }
    replay(display, drawable, gc, t.drawing, drawn, t.drawing.calls.size());
}

} // namespace bench
