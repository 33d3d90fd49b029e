// The handlers of the events the window selects, in one table indexed by event type, and
// the loop that feeds them, follows the data folder on screen and takes drops.
#include "app/events.h"

#include "app/click.h"
#include "app/clipboard.h"
#include "app/follow.h"
#include "app/keys.h"
#include "app/sent_events.h"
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
#include <cstdio>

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

// A press of the key queued behind the one taken with no release of it before: a repeat of
// the key held (with detectable auto-repeat a held key sends presses alone). A tap always has
// its release between, so every tap is a step; a held key takes one step a pass, and the step
// after its release is the last. The scan stops at the key's first release.
struct KeyScan {
    unsigned keycode;
    Window window;
    bool released;
};

Bool isQueuedRepeat(Display*, XEvent* queued, XPointer arg)
{
    KeyScan& scan = *reinterpret_cast<KeyScan*>(arg);
    if (scan.released || queued->xkey.window != scan.window) return False;
    if (queued->type == KeyRelease && queued->xkey.keycode == scan.keycode) {
        scan.released = true;
        return False;
    }
    return queued->type == KeyPress && queued->xkey.keycode == scan.keycode;
}

void dropRepeats(const XEvent& ev)
{
    KeyScan scan{ev.xkey.keycode, ev.xkey.window, false};
    XEvent repeat;
    while (XCheckIfEvent(display, &repeat, isQueuedRepeat, reinterpret_cast<XPointer>(&scan)))
        scan.released = false;
}

// An exposure of the window queued before the next press of a key or a button: exposures
// queued together are one exposure, while a press keeps its place between two of them.
struct ExposeScan {
    Window window;
    bool pressed;
};

Bool isExposureBeforePress(Display*, XEvent* queued, XPointer arg)
{
    ExposeScan& scan = *reinterpret_cast<ExposeScan*>(arg);
    if (scan.pressed) return False;
    if (queued->type == KeyPress || queued->type == ButtonPress) {
        scan.pressed = true;
        return False;
    }
    return queued->type == Expose && queued->xexpose.window == scan.window;
}

// The exposure taken and every one queued with it, as one: the last of a series (count 0)
// among them draws the window once.
void takeExposures(XEvent& ev)
{
    ExposeScan scan{ev.xexpose.window, false};
    XEvent more;
    while (
        XCheckIfEvent(display, &more, isExposureBeforePress, reinterpret_cast<XPointer>(&scan))) {
        if (more.xexpose.count == 0) ev.xexpose.count = 0;
        scan.pressed = false;
    }
}

xdnd::Target dragTarget;

// A message of a drag over the window, or the text of its drop: the protocol's, answered at
// once, as a drag source waits for each answer.
bool isDragEvent(const XEvent& queued)
{
    if (queued.type == SelectionNotify) return queued.xselection.selection == dragTarget.selection;
    if (queued.type != ClientMessage) return false;
    const Atom type = queued.xclient.message_type;
    return type == dragTarget.enter || type == dragTarget.position || type == dragTarget.leave ||
           type == dragTarget.drop;
}

bool isCloseRequest(const XEvent& queued)
{
    const XClientMessageEvent& m = queued.xclient;
    return queued.type == ClientMessage && m.message_type == wmProtocols && m.format == 32 &&
           static_cast<Atom>(m.data.l[0]) == wmDeleteWindow;
}

Bool isMessageOfEveryPass(Display*, XEvent* queued, XPointer)
{
    return isDragEvent(*queued) || isCloseRequest(*queued);
}

void takeDrag(const XEvent& ev)
{
    const xdnd::Dropped dropped = xdnd::handleEvent(display, window, dragTarget, ev);
    if (dropped.accepted) follow::takeSource(dropped.path);
}

bool isPositionOfTheDrag(const XEvent& ev)
{
    return ev.type == ClientMessage && ev.xclient.message_type == dragTarget.position &&
           static_cast<Window>(ev.xclient.data.l[0]) == dragTarget.source &&
           dragTarget.source != None;
}

// Every message of a drag that is queued and the close request, before the pass takes its
// one event: a drag is answered and the close request seen whatever else is queued. Of the
// positions of a drag queued together only the latest is answered (the source waits for one
// answer a position; one that sends more is told where the pointer is now); the others of the
// drag's source are answered in turn. At most what is queued when the pass begins.
void takeMessagesOfEveryPass()
{
    XEvent ev, position;
    bool positionHeld = false;
    for (int left = XEventsQueued(display, QueuedAfterReading); left > 0; --left) {
        if (!XCheckIfEvent(display, &ev, isMessageOfEveryPass, nullptr)) break;
        if (isCloseRequest(ev)) {
            handle(ev);
            continue;
        }
        if (isPositionOfTheDrag(ev)) {
            position = ev;
            positionHeld = true;
            continue;
        }
        if (positionHeld) takeDrag(position);
        positionHeld = false;
        takeDrag(ev);
    }
    if (positionHeld) takeDrag(position);
}

// Events another client sent (send_event set) are kept up to sent::keptAPass in the queue;
// the oldest beyond it are dropped, all but one close request of the window manager. With the
// bound on reading them (sent_events.h) this keeps the memory of a flood bounded, and the
// user's own input at most that many passes behind another client's; a drag's source sends a
// message or two and waits.

struct SentScan {
    int toDrop;     // how many are still to be dropped; counting only while negative
    int counted;    // events sent by another client, but the first close request
    bool closeSeen; // the first close request of the scan has been passed over
};

Bool isSurplusSent(Display*, XEvent* queued, XPointer arg)
{
    SentScan& scan = *reinterpret_cast<SentScan*>(arg);
    if (!queued->xany.send_event) return False;
    if (isCloseRequest(*queued) && !scan.closeSeen) {
        scan.closeSeen = true;
        return False;
    }
    ++scan.counted;
    return scan.toDrop > 0;
}

// Reads what the connection holds, and drops the oldest surplus of sent events.
void dropSurplusSent()
{
    XEvent ev;
    SentScan scan{-1, 0, false};
    (void)XCheckIfEvent(display, &ev, isSurplusSent, reinterpret_cast<XPointer>(&scan));
    for (int surplus = scan.counted - sent::keptAPass; surplus > 0; --surplus) {
        scan = {1, 0, false};
        if (!XCheckIfEvent(display, &ev, isSurplusSent, reinterpret_cast<XPointer>(&scan))) break;
    }
}

// An event of the user's own (the server's, not another client's) that the pass would take:
// the loop ends on the close request once none is left. A key's release takes no pass.
Bool isUsersInput(Display*, XEvent* queued, XPointer found)
{
    if (!queued->xany.send_event && queued->type != KeyRelease)
        *reinterpret_cast<bool*>(found) = true;
    return False;
}

bool usersInputQueued()
{
    bool found = false;
    XEvent ev;
    (void)XCheckIfEvent(display, &ev, isUsersInput, reinterpret_cast<XPointer>(&found));
    return found;
}

// The pass's one event, if any is queued: a key's release is looked at only to tell a tap from
// a held key's repeat (dropRepeats), and costs no pass.
bool takeEvent(XEvent& ev)
{
    while (XEventsQueued(display, QueuedAlready) > 0) {
        XNextEvent(display, &ev);
        if (ev.type != KeyRelease) return true;
    }
    return false;
}

// An X error of a request about another client's window (a drag's source that has gone, say)
// ends that drag, with one line about it; any other is the library's own fault to report.
XErrorHandler libraryHandler = nullptr;

int onXError(Display* d, XErrorEvent* error)
{
    Window source = None;
    switch (xdnd::takeError(dragTarget, window, *error, source)) {
    case xdnd::ErrorOutcome::notTheDrags:
        return libraryHandler(d, error);
    case xdnd::ErrorOutcome::dragEnded:
        std::fprintf(stderr, "hearthledger: the drag from window 0x%lx ended: X error %d\n",
                     static_cast<unsigned long>(source), error->error_code);
        return 0;
    case xdnd::ErrorOutcome::ignored:
        return 0;
    }
    return 0;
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
// stays queued for the next: false then.
bool drawPass(bool takeQueued)
{
    if (!follow::lockForDrawing()) return false;
    XEvent ev;
    if (takeQueued && takeEvent(ev)) {
        if (ev.type == KeyPress) dropRepeats(ev);
        if (ev.type == Expose) takeExposures(ev);
        if (isDragEvent(ev))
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
    return true;
}

// The pause after a pass. The next event waits for the next pass, but a save of the workbook,
// the end of its import and an import into the folder are taken as their notices come: the
// import started, the new figures drawn, the title set, each sent to the server at once. What
// the connection brings meanwhile is read, and a flood of sent events cut, as it comes.
void restOfPass()
{
    // The whole page now: Xlib would send what is left of it with the next pass.
    XFlush(display);
    const std::int64_t end = live::monotonicNs() + passNs;
    while (follow::awaitNotice(end, ConnectionNumber(display))) {
        dropSurplusSent();
        follow::pass();
        if (follow::refreshWanted()) drawPass(false);
        XFlush(display);
    }
}

} // namespace

void run()
{
    libraryHandler = XSetErrorHandler(onXError);
    sent::boundReading(display, isCloseRequest);
    // A held key then sends presses alone, with no release between them.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    xdnd::makeAware(display, window, dragTarget, follow::isWorkbook);
    for (;;) {
        sent::newPass();
        dropSurplusSent();
        takeMessagesOfEveryPass();
        clipboard::takeRequests();
        follow::pass();
        if (closeRequested && !usersInputQueued()) break;
        const bool queued = XPending(display) > 0;
        const bool drawn = !(queued || follow::refreshWanted()) || drawPass(queued);
        // A set lock held for long delays the drawing, never the close request.
        if (!drawn && closeRequested) break;
        restOfPass();
    }
    clipboard::handOver();
    follow::stop();
}

} // namespace hl
