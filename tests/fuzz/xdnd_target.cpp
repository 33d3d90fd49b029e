// Fuzz target: XDND's message sequence as the viewer takes it, with source windows that come
// and go. On a private Xvfb, another client makes and destroys up to four source windows
// (some with an XdndTypeList) while the input's messages (XdndEnter, XdndPosition, XdndLeave,
// XdndDrop, the SelectionNotify of a conversion, a message for another window) reach the drop
// target from those windows, from windows already gone, or from windows that never were. Each
// message goes through xdnd::handleEvent as the loop hands it on, and the target's requests
// reach the real server; the X errors they bring go through xdnd::takeError as in the viewer.
// Invariants: no X error of the target's is one that no drag explains; a drag over is forgotten
// whole; a position from a source that is gone ends its drag; an accepted drop names a file;
// a message for another window is not the protocol's.
#include "breach.h"

#include "app/xdnd.h"
#include "xdriver/xdriver.h"

#include <X11/Xatom.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view droppedFile = "/tmp/hl-fuzz-drop";

std::unique_ptr<xdrive::Server> server;
Display* viewer = nullptr; // the drop target's connection
Window targetWindow = None;
hl::xdnd::Target target;

Display* sourceDisplay() { return server->display(); }

int onError(Display* d, XErrorEvent* error)
{
    if (d != viewer) return 0; // the source's own, destroying what it made
    Window source = None;
    if (hl::xdnd::takeError(target, targetWindow, *error, source) ==
        hl::xdnd::ErrorOutcome::notTheDrags)
        hl::fuzz::breach("an X error that no drag explains: error " +
                         std::to_string(error->error_code) + " of request " +
                         std::to_string(error->request_code));
    return 0;
}

struct Sources {
    std::array<Window, 4> made{}; // the window of the slot, None while it has none
    std::array<Window, 4> gone{}; // the last one destroyed in the slot
    std::array<bool, 4> alive{};

    // The window a message of the slot names: its own, the one gone, or one never made.
    [[nodiscard]] Window named(std::size_t slot) const
    {
        if (alive[slot]) return made[slot];
        if (gone[slot] != None) return gone[slot];
        return static_cast<Window>(0x1ffffff0 + slot); // no client's id
    }
    [[nodiscard]] bool isGone(Window w) const
    {
        for (std::size_t i = 0; i < made.size(); ++i)
            if (alive[i] && made[i] == w) return false;
        return true;
    }
};

Atom atom(const char* name) { return XInternAtom(viewer, name, False); }

void make(Sources& s, std::size_t slot, unsigned arg)
{
    if (s.alive[slot]) return;
    Display* d = sourceDisplay();
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    if (arg & 1) {
        const std::array<Atom, 3> types{atom("text/plain"),
                                        (arg & 2) ? atom("text/uri-list") : atom("STRING"),
                                        atom("UTF8_STRING")};
        if (arg & 4)
            XChangeProperty(d, w, target.typeList, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>("text/uri-list"), 13);
        else
            XChangeProperty(d, w, target.typeList, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(types.data()), 3);
    }
    s.made[slot] = w;
    s.alive[slot] = true;
}

void destroy(Sources& s, std::size_t slot)
{
    if (!s.alive[slot]) return;
    XDestroyWindow(sourceDisplay(), s.made[slot]);
    s.gone[slot] = s.made[slot];
    s.alive[slot] = false;
}

XEvent message(Window to, Atom type, std::array<long, 5> data)
{
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.send_event = True;
    ev.xclient.display = viewer;
    ev.xclient.window = to;
    ev.xclient.message_type = type;
    ev.xclient.format = 32;
    for (std::size_t i = 0; i < data.size(); ++i) ev.xclient.data.l[i] = data[i];
    return ev;
}

// The conversion's answer, the text put on the target's property first when asked.
XEvent conversion(unsigned arg)
{
    if (arg & 1) {
        const std::string text = (arg & 4) ? "file://" + std::string(droppedFile) + "\r\n"
                                           : "file://elsewhere/x\r\nfile:///y\r\n";
        XChangeProperty(viewer, targetWindow, target.property, (arg & 8) ? XA_STRING : XA_ATOM,
                        (arg & 16) ? 32 : 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>((arg & 16) ? text.size() / sizeof(long) : text.size()));
    }
    XEvent ev{};
    ev.xselection.type = SelectionNotify;
    ev.xselection.send_event = (arg & 32) != 0;
    ev.xselection.requestor = targetWindow;
    ev.xselection.selection = target.selection;
    ev.xselection.target = target.uriList;
    ev.xselection.property = (arg & 2) ? target.property : None;
    return ev;
}

void checkForgotten()
{
    if (target.source != None) return;
    if (target.asked || target.converting || target.offersUriList || !target.path.empty() ||
        target.verdict != hl::xdnd::Target::Verdict::unknown)
        hl::fuzz::breach("a drag that is over is not forgotten whole");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    server = std::make_unique<xdrive::Server>();
    viewer = XOpenDisplay(server->name().c_str());
    if (!viewer) hl::fuzz::breach("cannot connect to the private server");
    XSetErrorHandler(onError);
    targetWindow =
        XCreateSimpleWindow(viewer, DefaultRootWindow(viewer), 10, 10, 640, 480, 1, 0, 0);
    XSync(viewer, False);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hl::xdnd::makeAware(viewer, targetWindow, target,
                        [](const char* path) { return std::string_view(path) == droppedFile; });
    Sources s;
    for (std::size_t at = 0; at + 3 <= size; at += 3) {
        const unsigned op = data[at] % 8;
        const std::size_t slot = data[at + 1] % 4;
        const unsigned arg = data[at + 2];
        const Window from = s.named(slot);
        XEvent ev{};
        bool deliver = true;
        switch (op) {
        case 0:
            make(s, slot, arg), deliver = false;
            break;
        case 1:
            destroy(s, slot), deliver = false;
            break;
        case 2:
            ev = message(targetWindow, target.enter,
                         {static_cast<long>(from), (static_cast<long>(arg >> 3) << 24) | (arg & 1),
                          (arg & 2) ? static_cast<long>(target.uriList) : 0, 0, 0});
            break;
        case 3:
            ev = message(targetWindow, target.position,
                         {static_cast<long>(from), 0, (100L << 16) | 100, static_cast<long>(arg),
                          static_cast<long>(target.actionCopy)});
            break;
        case 4:
            ev = message(targetWindow, target.leave, {static_cast<long>(from), 0, 0, 0, 0});
            break;
        case 5:
            ev = message(targetWindow, target.drop,
                         {static_cast<long>(from), 0, static_cast<long>(arg), 0, 0});
            break;
        case 6:
            ev = conversion(arg);
            break;
        default:
            ev = message(targetWindow + 1, target.enter,
                         {static_cast<long>(from), 5L << 24, 0, 0, 0});
            break;
        }
        XSync(sourceDisplay(), False);
        const bool positionOfGone = op == 3 && from == target.source && s.isGone(from);
        hl::xdnd::Dropped dropped;
        if (deliver) dropped = hl::xdnd::handleEvent(viewer, targetWindow, target, ev);
        XSync(viewer, False); // the errors of what it asked come now
        if (op == 7 && dropped.handled) hl::fuzz::breach("a message for another window was taken");
        if (dropped.accepted && dropped.path != droppedFile)
            hl::fuzz::breach("an accepted drop names no file acceptable: \"" + dropped.path + "\"");
        if (positionOfGone && target.source != None)
            hl::fuzz::breach("a position from a source that is gone did not end its drag");
        checkForgotten();
    }
    for (std::size_t slot = 0; slot < 4; ++slot) destroy(s, slot);
    XDeleteProperty(viewer, targetWindow, target.property);
    XSync(sourceDisplay(), False);
    XSync(viewer, False);
    // The server's answers to the conversions asked for, and the driver's notices of the
    // root's windows made and destroyed, which nothing here reads.
    XEvent left;
    for (Display* d : {viewer, sourceDisplay()})
        while (XPending(d) > 0) XNextEvent(d, &left);
    return 0;
}
