// The accessibility bus looked for, and a screen reader's requests taken as steps of the view.
#include "app/screen_reader.h"

#include "access/access.h"
#include "access/module.h"
#include "app/click.h"
#include "app/follow.h"
#include "app/shell.h"
#include "app/window.h"
#include "draw/x.h"

#include <X11/Xatom.h>

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace hl::access {
namespace {

Step requested(int request, int index)
{
    const View& v = viewShown();
    switch (request) {
    case hlRequestTab:
        return index == v.tab ? Step{v, Change::none} : switchedTo(index);
    case hlRequestItem:
        return itemPicked(v, index);
    case hlRequestOption:
        return optionPicked(v, index);
    case hlRequestLink:
        return {v, Change::chapter};
    default:
        return {v, Change::none};
    }
}

// A request comes while the pass pauses: drawn under the folder's set lock, as a pass draws;
// while an import renames its set into place it is not taken.
void take(int request, int index)
{
    if (!follow::lockForDrawing()) return;
    hl::take(requested(request, index));
    draw::present();
    follow::unlockAfterDrawing();
    XFlush(display);
}

// The bus launcher's socket for the display: $XDG_RUNTIME_DIR/at-spi/bus_N, or
// ~/.cache/at-spi/bus_N without a runtime folder, N the display's number.
bool launcherSocket(Display* d)
{
    const char* name = DisplayString(d);
    const char* colon = name ? std::strrchr(name, ':') : nullptr;
    if (!colon) return false;
    char number[16];
    std::size_t n = 0;
    for (const char* c = colon + 1; *c >= '0' && *c <= '9' && n + 1 < sizeof number; ++c)
        number[n++] = *c;
    number[n] = '\0';
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* home = std::getenv("HOME");
    char path[PATH_MAX];
    if (runtime && *runtime)
        std::snprintf(path, sizeof path, "%s/at-spi/bus_%s", runtime, number);
    else if (home && *home)
        std::snprintf(path, sizeof path, "%s/.cache/at-spi/bus_%s", home, number);
    else
        return false;
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace

bool busAnnounced(Display* d)
{
    const char* off = std::getenv("NO_AT_BRIDGE");
    if (off && std::strcmp(off, "1") == 0) return false;
    const char* address = std::getenv("AT_SPI_BUS_ADDRESS");
    if (address && *address) return true;
    const Atom property = XInternAtom(d, "AT_SPI_BUS", True);
    if (property == None) return launcherSocket(d);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(d, DefaultRootWindow(d), property, 0, 0, False,
                                          AnyPropertyType, &type, &format, &count, &after, &data);
    if (data) XFree(data);
    if (status == Success && type != None) return true;
    return launcherSocket(d);
}

void startOnBus(Display* d)
{
    if (busAnnounced(d)) (void)start(viewShown(), take, usualTitle);
}

} // namespace hl::access
