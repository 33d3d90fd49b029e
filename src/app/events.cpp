// The handlers of the events the window selects, in one table indexed by event type, and
// the loop that feeds them, follows the data folder on screen and takes drops.
#include "app/events.h"

#include "app/click.h"
#include "app/clipboard.h"
#include "app/follow.h"
#include "app/keys.h"
#include "app/shell.h"
#include "app/window.h"
#include "app/xdnd.h"
#include "draw/x.h"
#include "live/import_child.h"
#include "view/state.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdint>

namespace hl {

bool closeRequested = false;

namespace {

// A series of exposures (count says how many follow) is one redraw, at its last.
void expose(const XEvent& ev)
{
    if (ev.xexpose.count == 0) drawWindow();
}

void buttonPress(const XEvent& ev)
{
    if (ev.xbutton.button != Button1) return;
    // At scale N a window point lies in the N by N block of a point of the 1x picture.
    take(clicked(viewShown(), {ev.xbutton.x / draw::zoom, ev.xbutton.y / draw::zoom}));
}

// The keysym as the modifiers choose it (Shift, Caps Lock, and Num Lock for the keypad's
// digits); what the key does is pressKey's, which needs no display.
void keyPress(const XEvent& ev)
{
    XKeyEvent key = ev.xkey;
    KeySym sym = NoSymbol;
    char bytes[8];
    XLookupString(&key, bytes, static_cast<int>(sizeof bytes), &sym, nullptr);
    pressKey(sym, key.state);
}

void clientMessage(const XEvent& ev)
{
    const XClientMessageEvent& m = ev.xclient;
    if (m.message_type == wmProtocols && m.format == 32 &&
        static_cast<Atom>(m.data.l[0]) == wmDeleteWindow)
        closeRequested = true;
}

using Handler = void (*)(const XEvent&);
const std::array<Handler, LASTEvent> handler = [] {
    std::array<Handler, LASTEvent> h{};
    h[Expose] = expose;
    h[ButtonPress] = buttonPress;
    h[KeyPress] = keyPress;
    h[ClientMessage] = clientMessage;
    for (int type : clipboard::eventTypes) h[type] = clipboard::handleEvent;
    return h;
}();

// A held key's presses queued behind the one taken: the key takes one step a pass while it is
// held, and the step after its release is the last.
Bool sameKey(Display*, XEvent* queued, XPointer taken)
{
    const XKeyEvent& key = *reinterpret_cast<const XKeyEvent*>(taken);
    return queued->type == KeyPress && queued->xkey.keycode == key.keycode &&
           queued->xkey.window == key.window;
}

void dropRepeats(const XEvent& ev)
{
    XKeyEvent key = ev.xkey;
    XEvent repeat;
    while (XCheckIfEvent(display, &repeat, sameKey, reinterpret_cast<XPointer>(&key))) {
    }
}

xdnd::Target dragTarget;

// A message of a drag over the window, or the text of its drop: the protocol's, answered at
// once, as a drag source waits for each answer.
Bool isDragEvent(Display*, XEvent* queued, XPointer)
{
    if (queued->type == SelectionNotify)
        return queued->xselection.selection == dragTarget.selection;
    if (queued->type != ClientMessage) return False;
    const Atom type = queued->xclient.message_type;
    return type == dragTarget.enter || type == dragTarget.position || type == dragTarget.leave ||
           type == dragTarget.drop;
}

void takeDrag(const XEvent& ev)
{
    const xdnd::Dropped dropped = xdnd::handleEvent(display, window, dragTarget, ev);
    if (dropped.accepted) follow::takeSource(dropped.path);
}

// Every message of a drag that is queued, before the pass takes its one event.
void takeDrags()
{
    XEvent ev;
    while (XCheckIfEvent(display, &ev, isDragEvent, nullptr)) takeDrag(ev);
}

} // namespace

void handle(const XEvent& ev)
{
    if (ev.type >= 0 && ev.type < LASTEvent && handler[ev.type]) handler[ev.type](ev);
}

namespace {

// The pause between two passes, in which the loop takes no event.
constexpr std::int64_t passNs = 200'000'000;

// The drawing of a pass, under the folder's set lock so that a page is drawn from one whole
// set of files: the queued event when there is one, then the page again for new figures when
// they came. While an import renames its set into place the pass draws nothing and its event
// stays queued for the next.
void drawPass(bool takeEvent)
{
    if (!follow::lockForDrawing()) return;
    if (takeEvent) {
        XEvent ev;
        XNextEvent(display, &ev);
        if (ev.type == KeyPress) dropRepeats(ev);
        if (isDragEvent(display, &ev, nullptr))
            takeDrag(ev);
        else
            handle(ev);
    }
    if (follow::refreshWanted()) {
        refreshWindow();
        follow::refreshed();
    }
    draw::present();
    follow::unlockAfterDrawing();
}

// The pause after a pass. The next event waits for the next pass, but a save of the workbook,
// the end of its import and an import into the folder are taken as their notices come: the
// import started, the new figures drawn, the title set, each sent to the server at once.
void restOfPass()
{
    // The whole page now: Xlib would send what is left of it with the next pass.
    XFlush(display);
    const std::int64_t end = live::monotonicNs() + passNs;
    while (follow::awaitNotice(end)) {
        follow::pass();
        if (follow::refreshWanted()) drawPass(false);
        XFlush(display);
    }
}

} // namespace

void run()
{
    // A held key then sends presses alone, with no release between them.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    xdnd::makeAware(display, window, dragTarget, follow::isWorkbook);
    for (;;) {
        takeDrags();
        clipboard::takeRequests();
        follow::pass();
        const bool queued = XPending(display) > 0;
        if (!queued && closeRequested) break;
        if (queued || follow::refreshWanted()) drawPass(queued);
        restOfPass();
    }
    clipboard::handOver();
    follow::stop();
}

} // namespace hl
