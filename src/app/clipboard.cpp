// The CLIPBOARD's owner. A copy makes the page's data once: the PNG of the window, the table
// as UTF-8 text and as HTML (fixed buffers). The selection is owned by a small window of its
// own, whose property changes give the server's time for the ownership. A request is answered
// at once from the data made: TARGETS, TIMESTAMP, MULTIPLE and the four data targets; data
// larger than a chunk goes by INCR, a chunk each time the
// requestor deletes the property. Nothing here draws.
#include "app/clipboard.h"

#include "app/window_png.h"
#include "data/figures_table.h"
#include "data/page_figures.h"
#include "draw/x.h"

#include <X11/Xatom.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

namespace hl::clipboard {
namespace {

enum Name {
    clipboardName,
    targets,
    multiple,
    timestamp,
    incr,
    atomPair,
    png,
    textUtf8,
    utf8String,
    html,
    manager,
    saveTargets,
    ownProperty,
    names
};
constexpr std::array<const char*, names> atomNames{"CLIPBOARD",
                                                   "TARGETS",
                                                   "MULTIPLE",
                                                   "TIMESTAMP",
                                                   "INCR",
                                                   "ATOM_PAIR",
                                                   "image/png",
                                                   "text/plain;charset=utf-8",
                                                   "UTF8_STRING",
                                                   "text/html",
                                                   "CLIPBOARD_MANAGER",
                                                   "SAVE_TARGETS",
                                                   "HEARTHLEDGER_CLIPBOARD"};
std::array<Atom, names> atom{};

Window owner = None; // the selection's window, made at the first copy
bool owning = false;
Time ownedSince = CurrentTime;

PageFigures figures;
std::array<char, tableCapacity> text{}, htmlText{};
std::size_t textSize = 0, htmlSize = 0;
std::vector<unsigned char> picture; // empty when the window could not be read back

// A transfer by INCR under way: the requestor takes a chunk each time it deletes property.
struct Transfer {
    Window requestor = None;
    Atom property = None, type = None;
    const unsigned char* data = nullptr;
    std::size_t size = 0, sent = 0;
    bool lastSent = false; // the empty chunk that ends it is written
};
std::array<Transfer, 8> transfers{};

// Errors on a requestor's window are the requestor's affair: it may go while it is answered,
// or before the request that ends its transfer reaches the server. Any other error goes to the
// handler there was before.
std::array<Window, 16> requestors{}; // the windows written to last, the newest at next
std::size_t next = 0;
void touch(Window w)
{
    if (std::find(requestors.begin(), requestors.end(), w) != requestors.end()) return;
    requestors[next] = w;
    next = (next + 1) % requestors.size();
}
bool isRequestor(Window w)
{
    return std::any_of(transfers.begin(), transfers.end(),
                       [w](const Transfer& t) { return t.requestor != None && t.requestor == w; });
}
XErrorHandler previousHandler = nullptr;
int onError(Display* d, XErrorEvent* e)
{
    if (std::find(requestors.begin(), requestors.end(), e->resourceid) != requestors.end())
        return 0;
    return previousHandler ? previousHandler(d, e) : 0;
}

// Data goes by INCR above a sixteenth of the core protocol's largest request (16 KiB), in
// chunks of that size, as xclip chunks what it serves: so also the PNG of an enlarged window
// (some 35 KB at 4x), and never a property near the largest request the server takes.
std::size_t chunkBytes() { return static_cast<std::size_t>(XMaxRequestSize(display)) / 4; }

void setUp()
{
    if (owner != None) return;
    XInternAtoms(display, const_cast<char**>(atomNames.data()), names, False, atom.data());
    XSetWindowAttributes a;
    a.event_mask = PropertyChangeMask;
    owner = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, CopyFromParent,
                          InputOnly, CopyFromParent, CWEventMask, &a);
    previousHandler = XSetErrorHandler(onError);
}

// The server's time now: the time of a change to the owner's own property, as ICCCM
// advises in place of CurrentTime.
Time serverTime()
{
    XChangeProperty(display, owner, atom[ownProperty], XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent ev;
    XWindowEvent(display, owner, PropertyChangeMask, &ev);
    return ev.xproperty.time;
}

void put(Window w, Atom property, Atom type, int format, const void* data, std::size_t count)
{
    XChangeProperty(display, w, property, type, format, PropModeReplace,
                    static_cast<const unsigned char*>(data), static_cast<int>(count));
}

void startTransfer(Window requestor, Atom property, Atom type, const unsigned char* data,
                   std::size_t size)
{
    // When every slot is taken, the oldest goes: a requestor that vanished never ends its own.
    static std::size_t oldest = 0;
    auto free = std::find_if(transfers.begin(), transfers.end(),
                             [](const Transfer& t) { return t.requestor == None; });
    if (free == transfers.end()) {
        free = transfers.begin() + static_cast<std::ptrdiff_t>(oldest);
        oldest = (oldest + 1) % transfers.size();
    }
    *free = Transfer{requestor, property, type, data, size, 0, false};
    XSelectInput(display, requestor, PropertyChangeMask);
    const long whole = static_cast<long>(size); // a lower bound of the size, as ICCCM has it
    put(requestor, property, atom[incr], 32, &whole, 1);
}

bool putData(Window requestor, Atom property, Atom type, const void* data, std::size_t size)
{
    if (size > chunkBytes())
        startTransfer(requestor, property, type, static_cast<const unsigned char*>(data), size);
    else
        put(requestor, property, type, 8, data, size);
    return true;
}

// The targets that carry the page's data; the picture only when the window could be read.
int dataTargets(std::array<Atom, 4>& list)
{
    int n = 0;
    if (!picture.empty()) list[n++] = atom[png];
    for (Name t : {textUtf8, utf8String, html}) list[n++] = atom[t];
    return n;
}

bool convert(Window requestor, Atom target, Atom property)
{
    if (target == atom[targets]) {
        std::array<Atom, 4> data{};
        const int n = dataTargets(data);
        std::array<Atom, 7> all{atom[targets], atom[multiple], atom[timestamp]};
        std::copy_n(data.begin(), n, all.begin() + 3);
        put(requestor, property, XA_ATOM, 32, all.data(), static_cast<std::size_t>(3 + n));
        return true;
    }
    if (target == atom[timestamp]) {
        const long when = static_cast<long>(ownedSince);
        put(requestor, property, XA_INTEGER, 32, &when, 1);
        return true;
    }
    if (target == atom[png] && !picture.empty())
        return putData(requestor, property, target, picture.data(), picture.size());
    if (target == atom[textUtf8] || target == atom[utf8String])
        return putData(requestor, property, target, text.data(), textSize);
    if (target == atom[html])
        return putData(requestor, property, target, htmlText.data(), htmlSize);
    return false;
}

// MULTIPLE: the property holds pairs of target and property; each is converted, and a pair
// whose conversion is refused gets None for its property.
bool convertEach(Window requestor, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, requestor, property, 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) != Success ||
        format != 32 || !data) {
        if (data) XFree(data);
        return false;
    }
    auto* pairs = reinterpret_cast<Atom*>(data); // format 32 items are longs in Xlib
    for (unsigned long k = 0; k + 1 < count; k += 2)
        if (pairs[k] == atom[multiple] || !convert(requestor, pairs[k], pairs[k + 1]))
            pairs[k + 1] = None;
    put(requestor, property, atom[atomPair], 32, pairs, count - count % 2);
    XFree(data);
    return true;
}

void answer(const XSelectionRequestEvent& r)
{
    // An obsolete requestor names no property: the target's name serves.
    const Atom property = r.property == None ? r.target : r.property;
    touch(r.requestor);
    const bool ours = owning && r.selection == atom[clipboardName] &&
                      (r.time == CurrentTime || r.time >= ownedSince);
    const bool done =
        ours && (r.target == atom[multiple] ? convertEach(r.requestor, property)
                                            : convert(r.requestor, r.target, property));
    XEvent n{};
    n.xselection.type = SelectionNotify;
    n.xselection.display = display;
    n.xselection.requestor = r.requestor;
    n.xselection.selection = r.selection;
    n.xselection.target = r.target;
    n.xselection.property = done ? property : None;
    n.xselection.time = r.time;
    XSendEvent(display, r.requestor, False, NoEventMask, &n);
}

// The requestor took the last chunk: the next one, or the empty chunk that ends the transfer.
void nextChunk(const XPropertyEvent& p)
{
    for (Transfer& t : transfers) {
        if (t.requestor != p.window || t.property != p.atom) continue;
        if (t.lastSent) {
            const Window w = t.requestor;
            t = Transfer{};
            if (!isRequestor(w)) XSelectInput(display, w, NoEventMask);
            return;
        }
        const std::size_t n = std::min(chunkBytes(), t.size - t.sent);
        put(t.requestor, t.property, t.type, 8, t.data + t.sent, n);
        t.sent += n;
        t.lastSent = n == 0;
        return;
    }
}

bool isOwnersEvent(const XEvent& ev)
{
    if (owner == None) return false;
    switch (ev.type) {
    case SelectionRequest:
        return ev.xselectionrequest.owner == owner;
    case SelectionClear:
        return ev.xselectionclear.window == owner;
    case PropertyNotify:
        return ev.xproperty.state == PropertyDelete && isRequestor(ev.xproperty.window);
    default:
        return false;
    }
}

Bool queuedOwnersEvent(Display*, XEvent* ev, XPointer) { return isOwnersEvent(*ev); }

} // namespace

void copy(int tab, int item, int mode)
{
    if (!display) return;
    setUp();
    readPageFigures(tab, item, mode, figures);
    textSize = std::min(writeFiguresTable(figures, TableForm::text, text), text.size());
    htmlSize = std::min(writeFiguresTable(figures, TableForm::html, htmlText), htmlText.size());
    if (!windowPng(picture)) picture.clear();
    for (Transfer& t : transfers) t = Transfer{}; // their data is gone
    ownedSince = serverTime();
    XSetSelectionOwner(display, atom[clipboardName], owner, ownedSince);
    owning = XGetSelectionOwner(display, atom[clipboardName]) == owner;
}

void handleEvent(const XEvent& ev)
{
    if (!isOwnersEvent(ev)) return;
    if (ev.type == SelectionRequest) answer(ev.xselectionrequest);
    if (ev.type == SelectionClear && ev.xselectionclear.selection == atom[clipboardName])
        owning = false;
    if (ev.type == PropertyNotify) nextChunk(ev.xproperty);
}

void takeRequests()
{
    if (owner == None) return;
    XEvent ev;
    while (XCheckIfEvent(display, &ev, queuedOwnersEvent, nullptr)) handleEvent(ev);
}

void handOver()
{
    if (!owning || XGetSelectionOwner(display, atom[manager]) == None) return;
    std::array<Atom, 4> data{};
    const int n = dataTargets(data);
    put(owner, atom[ownProperty], XA_ATOM, 32, data.data(), static_cast<std::size_t>(n));
    XConvertSelection(display, atom[manager], atom[saveTargets], atom[ownProperty], owner,
                      CurrentTime);
    XFlush(display);
    // The manager asks for each target, then says it is done; one that never says so is
    // given up after a few seconds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        XEvent ev;
        while (XPending(display)) {
            XNextEvent(display, &ev);
            if (ev.type == SelectionNotify && ev.xselection.requestor == owner &&
                ev.xselection.selection == atom[manager])
                return;
            handleEvent(ev);
        }
        XFlush(display);
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 50);
    }
}

} // namespace hl::clipboard
