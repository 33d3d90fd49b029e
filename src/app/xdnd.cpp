// XDND as a target. The source drives the drag: XdndEnter names the types, XdndPosition
// asks for an XdndStatus at each move, XdndDrop asks the target to convert the selection
// and to answer XdndFinished. The drop's path is decided from the converted text alone.
#include "app/xdnd.h"

#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <array>

namespace hl::xdnd {
namespace {

// Bounds on what a source's properties may cost: a list of one file is a line of text.
constexpr long typeListLimit = 64;       // atoms of XdndTypeList
constexpr long uriListLimit = 16 * 1024; // 32-bit units of the converted text: 64 KiB

// Gives -1 for anything but a hex digit, so percentDecode can test the sign alone.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only text is folded to lower case, and only its ASCII letters, so prefix must be given in lower
// case.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

Drop fileOf(std::string_view uri)
{
    if (!startsWithNoCase(uri, "file:")) return {Offer::notFileUri, {}};
    if (!startsWithNoCase(uri, "file://")) return {Offer::notFileUri, {}};
    std::string_view rest = uri.substr(7);
    std::size_t slash = rest.find('/');
    if (slash == rest.npos) return {Offer::malformed, {}};
    std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !(host.size() == 9 && startsWithNoCase(host, "localhost")))
        return {Offer::remoteHost, {}};
    std::string_view encoded = rest.substr(slash);
    // Tested before decoding: a bare ? or # would begin a query or a fragment, while %3F and %23
    // pass as characters of the file's name.
    if (encoded.find_first_of("?#") != encoded.npos) return {Offer::malformed, {}};
    Drop drop{Offer::oneFile, {}};
    if (!percentDecode(encoded, drop.path)) return {Offer::malformed, {}};
    return drop;
}

// The serial of the next request, one about the source's window.
void noteSourceRequest(Display* display, Target& t, Window source)
{
    // NextRequest holds only until another request is issued, so the call that is recorded must
    // follow at once. The array is a ring: the newest entry overwrites the oldest.
    t.sourceRequests[t.nextRequest++ % t.sourceRequests.size()] = {NextRequest(display), source};
}

// Every message to a source passes through here, so its serial is noted and takeError can tell an
// error about a vanished source from the viewer's own.
void send(Display* display, Target& t, Window to, Atom type, std::array<long, 5> data)
{
    noteSourceRequest(display, t, to);
    XEvent reply{};
    reply.xclient.type = ClientMessage;
    reply.xclient.display = display;
    reply.xclient.window = to;
    reply.xclient.message_type = type;
    reply.xclient.format = 32;
    for (int i = 0; i < 5; ++i) reply.xclient.data.l[i] = data[static_cast<std::size_t>(i)];
    XSendEvent(display, to, False, NoEventMask, &reply);
    XFlush(display);
}

// The drag is over, or a new one starts.
void forget(Target& t)
{
    // The atoms, acceptable and sourceRequests stay: an error that arrives after its drag has
    // ended can still be matched to the old source.
    t.source = None;
    t.sourceVersion = 0;
    t.offersUriList = t.asked = t.converting = false;
    t.verdict = Target::Verdict::unknown;
    t.path.clear();
}

// Only starts the conversion: the text is put in t.property on this window later, and the
// SelectionNotify that tells of it is taken in handleEvent.
void ask(Display* display, Window window, const Target& t, Time when)
{
    XConvertSelection(display, t.selection, t.uriList, t.property, window, when);
    XFlush(display);
}

// Clears the whole drag, path included, so callers move t.path out before they call this.
void finish(Display* display, Window window, Target& t, bool accepted)
{
    if (t.source != None)
        send(display, t, t.source, t.finished,
             {static_cast<long>(window), accepted ? 1L : 0L,
              accepted ? static_cast<long>(t.actionCopy) : static_cast<long>(None), 0, 0});
    forget(t);
}

bool listsUriType(Display* display, Target& t, Window source, const XClientMessageEvent& m)
{
    // With bit 0 clear the source has at most three types, all in the message itself; with it set
    // they are in its XdndTypeList property.
    if (!(m.data.l[1] & 1)) {
        for (int i = 2; i < 5; ++i)
            if (static_cast<Atom>(m.data.l[i]) == t.uriList) return true;
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    noteSourceRequest(display, t, source);
    if (XGetWindowProperty(display, source, t.typeList, 0, typeListLimit, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32) {
        // Xlib hands over format 32 items as longs, whatever a long's size, so they can be read as
        // Atoms.
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) found = found || atoms[i] == t.uriList;
    }
    if (data) XFree(data);
    return found;
}

// The converted text of the drop, or nothing when it is missing, not 8-bit or too long.
bool convertedText(Display* display, Window window, const Target& t, std::string& text)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A text over the limit leaves after above 0 and is refused whole, not cut to a shorter list.
    // The format test also turns away an incremental transfer, whose first property has format 32.
    bool ok =
        XGetWindowProperty(display, window, t.property, 0, uriListLimit, True, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        format == 8 && after == 0 && type != None;
    if (ok) text.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return ok;
}

// Enter sets the source, the first position asks for the text, and the drop is answered here if
// the verdict is known, else in handleEvent. The protocol's messages from a window other than the
// current source count as handled but change nothing.
Dropped onMessage(Display* display, Window window, Target& t, const XClientMessageEvent& m)
{
    Dropped d{true, false, {}};
    Window from = static_cast<Window>(m.data.l[0]);
    if (m.message_type == t.enter) {
        forget(t);
        t.source = from;
        // The version is the top byte of 32 bits: 0x05000001 gives 5, with bit 0 saying that there
        // is a type list. The mask drops the sign bits a 64-bit long may carry.
        t.sourceVersion = (m.data.l[1] >> 24) & 0xff;
        t.offersUriList = t.sourceVersion <= version && listsUriType(display, t, from, m);
    } else if (m.message_type == t.position && from == t.source) {
        // Asked at the first position, not at the drop, so that later positions can already show a
        // refusal. The flag keeps it to one conversion a drag.
        if (t.offersUriList && !t.asked) {
            t.asked = true;
            ask(display, window, t,
                t.sourceVersion >= 1 ? static_cast<Time>(m.data.l[3]) : CurrentTime);
        }
        // While the verdict is unknown the answer is yes, since a source told no would not send
        // the drop.
        const bool accept = t.offersUriList && t.verdict != Target::Verdict::decline;
        // Bit 1: send a position at every move, as no rectangle is given to stay quiet in.
        send(display, t, from, t.status,
             {static_cast<long>(window), accept ? 3L : 2L, 0, 0,
              accept ? static_cast<long>(t.actionCopy) : static_cast<long>(None)});
    } else if (m.message_type == t.leave && from == t.source) {
        forget(t);
    } else if (m.message_type == t.drop && from == t.source) {
        // Without a URI list the verdict is never asked for and stays unknown, so accepted comes
        // out false.
        if (!t.offersUriList || t.verdict != Target::Verdict::unknown) {
            d.accepted = t.verdict == Target::Verdict::accept;
            d.path = std::move(t.path);
            finish(display, window, t, d.accepted);
            return d;
        }
        t.converting = true; // decided when the text comes
        // A drop can come with no position before it; the text is then asked for here.
        if (!t.asked) {
            t.asked = true;
            ask(display, window, t,
                t.sourceVersion >= 1 ? static_cast<Time>(m.data.l[2]) : CurrentTime);
        }
    } else if (m.message_type != t.enter && m.message_type != t.position &&
               m.message_type != t.leave && m.message_type != t.drop) {
        d.handled = false; // not the protocol's (the window manager's close request, say)
    }
    return d;
}

} // namespace

// "%41b" gives 4 * 16 + 1 = 65, so "Ab". On false, decoded may hold the part done so far.
bool percentDecode(std::string_view encoded, std::string& decoded)
{
    decoded.clear();
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            decoded += encoded[i];
            continue;
        }
        // Both digits must lie inside the text: in "%4" i + 2 is 2, not below the size 2, so it
        // fails. low is read only once high is valid.
        int high = i + 2 < encoded.size() ? hexValue(encoded[i + 1]) : -1;
        int low = high >= 0 ? hexValue(encoded[i + 2]) : -1;
        // A zero byte would end the path early where it is passed on as a C string.
        if (low < 0 || (high == 0 && low == 0)) return false;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded.find('\0') == decoded.npos;
}

Drop parseUriList(std::string_view list)
{
    while (!list.empty() && list.back() == '\0') list.remove_suffix(1); // some sources end so
    std::string_view only;
    int uris = 0;
    while (!list.empty()) {
        std::size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        list = end == list.npos ? std::string_view() : list.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (++uris == 1) only = line;
    }
    if (uris == 0) return {Offer::noUri, {}};
    if (uris > 1) return {Offer::severalUris, {}};
    return fileOf(only);
}

Drop decideDrop(std::string_view list, Acceptable acceptable)
{
    Drop drop = parseUriList(list);
    // With no acceptable function every file is refused. The whole result is replaced, so no path
    // goes with a refusal.
    if (drop.offer == Offer::oneFile && !(acceptable && acceptable(drop.path.c_str())))
        drop = {Offer::notWorkbook, {}};
    return drop;
}

void makeAware(Display* display, Window window, Target& target, Acceptable acceptable)
{
    const char* names[] = {"XdndAware",    "XdndEnter",      "XdndPosition",  "XdndStatus",
                           "XdndLeave",    "XdndDrop",       "XdndFinished",  "XdndSelection",
                           "XdndTypeList", "XdndActionCopy", "text/uri-list", "HEARTHLEDGER_DROP"};
    Atom atoms[12];
    XInternAtoms(display, const_cast<char**>(names), 12, False, atoms);
    target = Target{};
    // Same order as names: the two lists are matched by position, so a new atom goes at the same
    // place in both and the counts of 12 change with them.
    Atom* named[] = {&target.aware,    &target.enter,      &target.position, &target.status,
                     &target.leave,    &target.drop,       &target.finished, &target.selection,
                     &target.typeList, &target.actionCopy, &target.uriList,  &target.property};
    for (int i = 0; i < 12; ++i) *named[i] = atoms[i];
    target.acceptable = acceptable;
    // A long, as Xlib reads format 32 data from longs even where they are 64 bits wide.
    long aware = version;
    XChangeProperty(display, window, target.aware, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&aware), 1);
}

// Errors arrive after the request that caused them, perhaps when another drag has begun, so the
// source is found first by serial, then by the window the error names.
ErrorOutcome takeError(Target& target, Window window, const XErrorEvent& error, Window& source)
{
    source = None;
    for (const Target::SourceRequest& r : target.sourceRequests)
        if (r.source != None && r.serial == error.serial) source = r.source;
    const bool aboutAnother =
        (error.request_code == X_SendEvent || error.request_code == X_GetProperty) &&
        error.error_code == BadWindow && error.resourceid != window;
    if (source == None && aboutAnother) source = static_cast<Window>(error.resourceid);
    if (source == None) return ErrorOutcome::notTheDrags;
    // A source of an earlier drag: its error is swallowed and the present drag goes on.
    if (source != target.source) return ErrorOutcome::ignored;
    // forget, not finish: the source's window can't be written to any more.
    forget(target);
    return ErrorOutcome::dragEnded;
}

Dropped handleEvent(Display* display, Window window, Target& target, const XEvent& event)
{
    if (event.type == ClientMessage && event.xclient.window == window && event.xclient.format == 32)
        return onMessage(display, window, target, event.xclient);
    // Only the answer to this drag's open question is taken; once a verdict is set, or after a
    // leave, it is passed over.
    if (event.type != SelectionNotify || event.xselection.requestor != window ||
        event.xselection.selection != target.selection || !target.asked ||
        target.verdict != Target::Verdict::unknown)
        return {};
    Dropped d{true, false, {}};
    std::string text;
    Drop drop;
    // A property of None means the source could not convert, so there is nothing to read and the
    // drop is declined.
    const bool came =
        event.xselection.property != None && convertedText(display, window, target, text);
    if (came) drop = decideDrop(text, target.acceptable);
    const bool taken = came && drop.offer == Offer::oneFile;
    target.verdict = taken ? Target::Verdict::accept : Target::Verdict::decline;
    target.path = taken ? std::move(drop.path) : std::string();
    // The drop came before its text and still waits for its answer. Otherwise verdict and path
    // stay in target for the positions and the drop to come.
    if (target.converting) {
        d.accepted = taken;
        d.path = std::move(target.path);
        finish(display, window, target, taken);
    }
    return d;
}

} // namespace hl::xdnd
