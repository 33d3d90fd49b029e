// Choosing the scale on the display: Xft.dpi from the root window's RESOURCE_MANAGER, read
// with Xlib's resource manager, and the size of the default screen.
#include "app/scale_choice.h"

#include "draw/x.h"

#include <X11/Xresource.h>

#include <cstdio>
#include <cstring>

namespace hl {
namespace {

int scaleOfResources()
{
    char* resources = XResourceManagerString(display);
    if (!resources) return 1;
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(resources);
    char* type = nullptr;
    XrmValue value{};
    int n = 1;
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && type &&
        std::strcmp(type, "String") == 0)
        n = scaleOfDpi(value.addr);
    XrmDestroyDatabase(db);
    return n;
}

} // namespace

int chooseScale(int asked)
{
    const int screen = DefaultScreen(display);
    const int wanted = asked > 0 ? asked : scaleOfResources();
    const int n =
        fittingScale(wanted, DisplayWidth(display, screen), DisplayHeight(display, screen));
    const char* why = n > 1 ? draw::whyNotEnlarged() : nullptr;
    if (!why) return n;
    std::fprintf(stderr, "hearthledger: %s to enlarge the window with; drawing at 1x, not %dx\n",
                 why, n);
    return 1;
}

} // namespace hl
