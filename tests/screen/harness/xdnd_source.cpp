// The XDND source. The protocol's order: the source owns the selection, sends XdndEnter,
// then an XdndPosition and waits for its XdndStatus before the next one, then XdndDrop; the
// target may convert the selection at any time from XdndEnter on and ends with XdndFinished.
#include "xdnd_source.h"

#include <X11/Xatom.h>

#include <cstdio>
#include <poll.h>

namespace screen {
namespace {

// Plays the source's side of a version 5 drag over an X connection of its own and records what the
// target did in a DragOutcome. drop() leads: it turns the offer's type names into atoms, announces
// them, and sends each message through send(). Between messages await() reads the connection until
// the reply comes, and hands any SelectionRequest it meets to answer(), so the target can fetch
// data while drop() is waiting. Silence or odd replies from the target end up in the outcome for
// the test to judge, not in an exception.
constexpr long version = 5;

bool unreserved(unsigned char c)
{
    // The characters a URI may hold unescaped, and the slash, so that a path keeps its separators.
    // Plain ranges do not depend on the locale, and bytes from 0x80 up fall outside them.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

} // namespace

DragOffer uriListOffer(const std::vector<std::string>& uris)
{
    std::string list;
    // Each URI ends with CRLF, the last one too, as text/uri-list has it.
    for (const std::string& uri : uris) list += uri + "\r\n";
    return DragOffer{{{"text/uri-list", list}}};
}

// Three other types come first, so the list is the fourth: one more than XdndEnter can carry.
// drop() then has to publish XdndTypeList, and a target that looks only at the message misses the
// URIs.
DragOffer uriListOfferAmongOthers(const std::vector<std::string>& uris)
{
    DragOffer offer{{{"text/plain", "not the list"},
                     {"UTF8_STRING", "not the list either"},
                     {"application/x-hearthledger-test", "nor this"}}};
    offer.items.push_back(uriListOffer(uris).items.front());
    return offer;
}

std::string fileUri(const std::string& path)
{
    std::string uri = "file://";
    for (char c : path) {
        // Where char is signed, a byte such as 0xC3 would be negative and print as more than two
        // hex digits; unsigned it gives %C3.
        auto b = static_cast<unsigned char>(c);
        if (unreserved(b)) {
            uri += c;
        } else {
            // Room for the percent sign, two digits and the closing NUL.
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", b);
            uri += code;
        }
    }
    return uri;
}

std::string DragOutcome::describe() const
{
    std::string text = "XdndAware " + std::to_string(awareVersion) + ", " +
                       std::to_string(statusReplies) + " XdndStatus, the last " +
                       (statusAccepts ? "accepting " + statusAction : "declining") + ", ";
    // The accept bit and the action are separate fields of XdndFinished, so a target can decline
    // and still name an action; the text then reads "declined with" that action.
    text += finished
                ? std::string("XdndFinished ") +
                      (finishedAccepted ? "accepted " + finishedAction : "declined") +
                      (finishedAccepted || finishedAction.empty() ? "" : " with " + finishedAction)
                : std::string("no XdndFinished");
    text += ", selection asked for";
    if (asked.empty()) text += " by nobody";
    for (const std::string& target : asked) text += " " + target;
    if (!problem.empty()) text += "; " + problem;
    return text;
}

DragSource::DragSource(const std::string& displayName)
{
    display_ = XOpenDisplay(displayName.c_str());
    if (!display_) xdrive::fail("the drag source cannot open display " + displayName);
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    // Only property changes need selecting, for serverTime(). SelectionRequest events come to the
    // selection's owner without it, and so do client messages sent with an empty mask.
    XSelectInput(display_, window_, PropertyChangeMask);
}

DragSource::~DragSource()
{
    if (window_ != None) XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

Atom DragSource::atom(const char* name) const { return XInternAtom(display_, name, False); }

std::string DragSource::name(Atom atom) const
{
    // XGetAtomName raises an error for None, which is a usual value here: a target that declines
    // may give it as its action.
    if (atom == None) return "";
    char* text = XGetAtomName(display_, atom);
    std::string name = text ? text : "?";
    if (text) XFree(text);
    return name;
}

// The server's time now, from the PropertyNotify of an empty append to the source's window.
Time DragSource::serverTime()
{
    const Atom stamp = atom("HEARTHLEDGER_TEST_TIME");
    // Appending nothing leaves the value alone but still makes the server send a PropertyNotify
    // with its time.
    XChangeProperty(display_, window_, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    // Takes only a property event and leaves requests and client messages in the queue for
    // await().
    XWindowEvent(display_, window_, PropertyChangeMask, &event);
    return event.xproperty.time;
}

void DragSource::send(Window to, Atom type, long l0, long l1, long l2, long l3, long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display_;
    event.xclient.window = to;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    const long data[5] = {l0, l1, l2, l3, l4};
    for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
    // With an empty mask the event goes to the client that created the window, whatever that
    // client has selected.
    XSendEvent(display_, to, False, NoEventMask, &event);
    XFlush(display_);
}

void DragSource::answer(const XSelectionRequestEvent& request, const DragOffer& offer,
                        DragOutcome& outcome)
{
    // A requestor of before ICCCM 2 gives no property: the target's name stands for it.
    const Atom property = request.property == None ? request.target : request.property;
    // Noted before any check, so the outcome also lists targets that are refused below.
    outcome.asked.push_back(name(request.target));
    bool given = false;
    if (request.selection == atom("XdndSelection") && request.owner == window_) {
        if (request.target == atom("TARGETS")) {
            // TARGETS names itself along with the offered types.
            std::vector<Atom> targets{atom("TARGETS")};
            for (const auto& item : offer.items) targets.push_back(atom(item.type.c_str()));
            // Items of format 32 are passed to Xlib as longs, which is the size of an Atom, so the
            // vector can go over as it is.
            XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets.data()),
                            static_cast<int>(targets.size()));
            given = true;
        }
        // given lets the first item of a type win and keeps an answer already written from being
        // replaced.
        for (const auto& item : offer.items)
            if (!given && request.target == atom(item.type.c_str())) {
                XChangeProperty(display_, request.requestor, property, request.target, 8,
                                PropModeReplace,
                                reinterpret_cast<const unsigned char*>(item.bytes.data()),
                                static_cast<int>(item.bytes.size()));
                given = true;
            }
    }
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display_;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    // The data is in the property before this event goes out, as the requestor reads it on
    // arrival. None tells it of a refusal; without any reply it would go on waiting.
    reply.xselection.property = given ? property : None;
    reply.xselection.time = request.time;
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
}

bool DragSource::await(Atom type, Window target, XClientMessageEvent& message,
                       const DragOffer& offer, DragOutcome& outcome,
                       const xdrive::Deadline& deadline)
{
    for (;;) {
        // The queue is emptied before poll, because Xlib may already have read events off the
        // socket, and poll would not see those. Events of other kinds, such as a leftover
        // PropertyNotify, are dropped.
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == SelectionRequest) {
                answer(event.xselectionrequest, offer, outcome);
            } else if (event.type == ClientMessage && event.xclient.message_type == type) {
                // The first field of both XdndStatus and XdndFinished is the target's window. A
                // reply that names another is noted as a problem and the wait goes on.
                if (static_cast<Window>(event.xclient.data.l[0]) != target) {
                    outcome.problem = name(type) + " names window " +
                                      std::to_string(event.xclient.data.l[0]) + ", not the target";
                    continue;
                }
                message = event.xclient;
                return true;
            } else if (event.type == ClientMessage) {
                // For example an XdndStatus that comes while XdndFinished is awaited. It does not
                // end the wait, and a later problem replaces this one.
                outcome.problem = "an unasked-for " + name(event.xclient.message_type);
            }
        }
        // Checked after the queue is empty, so a reply that has already arrived counts even when
        // time is up.
        if (deadline.passed()) return false;
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        poll(&connection, 1, deadline.leftMs());
    }
}

DragOutcome DragSource::drop(Window target, const DragOffer& offer,
                             const std::vector<std::pair<int, int>>& points)
{
    DragOutcome outcome;
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // Asks for a single 32-bit item, the protocol version the target supports.
        if (XGetWindowProperty(display_, target, atom("XdndAware"), 0, 1, False, XA_ATOM, &type,
                               &format, &count, &after, &data) == Success &&
            type == XA_ATOM && format == 32 && count == 1)
            outcome.awareVersion = *reinterpret_cast<const long*>(data);
        if (data) XFree(data);
    }
    // A target without XdndAware, or with an older version, is sent nothing and the selection is
    // left alone.
    if (outcome.awareVersion < version) return outcome;

    const Atom selection = atom("XdndSelection");
    Time time = serverTime();
    XSetSelectionOwner(display_, selection, window_, time);
    // XSetSelectionOwner reports no failure, and the server ignores a request whose time is too
    // old, so the owner is read back.
    if (XGetSelectionOwner(display_, selection) != window_) {
        outcome.problem = "the source could not own XdndSelection";
        return outcome;
    }
    std::vector<Atom> types;
    for (const auto& item : offer.items) types.push_back(atom(item.type.c_str()));
    // XdndEnter has room for three types. With four or more the full list goes into a property on
    // the source's window, written before the message that points to it.
    const bool typeList = types.size() > 3;
    if (typeList)
        XChangeProperty(display_, window_, atom("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(types.data()),
                        static_cast<int>(types.size()));
    else
        XDeleteProperty(display_, window_, atom("XdndTypeList"));
    // Pads a short list with None and cuts a long one to its first three; the property already
    // holds them all.
    types.resize(3, None);
    const long source = static_cast<long>(window_);
    // The version sits in the top byte and bit 0 announces the type list: 0x05000000 without it,
    // 0x05000001 with it.
    send(target, atom("XdndEnter"), source, (version << 24) | (typeList ? 1 : 0),
         static_cast<long>(types[0]), static_cast<long>(types[1]), static_cast<long>(types[2]));

    const Atom copy = atom("XdndActionCopy");
    for (const auto& [x, y] : points) {
        int rootX = 0, rootY = 0;
        Window child = None;
        // The points are relative to the target's window, but XdndPosition carries root
        // coordinates.
        XTranslateCoordinates(display_, target, DefaultRootWindow(display_), x, y, &rootX, &rootY,
                              &child);
        time = serverTime();
        // x goes in the upper 16 bits and y in the lower: the root point (120, 45) is sent as
        // 0x0078002D.
        send(target, atom("XdndPosition"), source, 0, (long{rootX} << 16) | rootY,
             static_cast<long>(time), static_cast<long>(copy));
        XClientMessageEvent status{};
        if (!await(atom("XdndStatus"), target, status, offer, outcome,
                   xdrive::Deadline(dragReplyTimeout))) {
            outcome.problem = "no XdndStatus for the XdndPosition at (" + std::to_string(x) + ", " +
                              std::to_string(y) + ")";
            // Tells the target that the drag is over, so it does not wait for a drop.
            send(target, atom("XdndLeave"), source, 0, 0, 0, 0);
            return outcome;
        }
        ++outcome.statusReplies;
        // Bit 0 is the target's consent. Each reply overwrites the last, so after several points
        // the outcome shows the answer to the final one.
        outcome.statusAccepts = status.data.l[1] & 1;
        outcome.statusAction = name(static_cast<Atom>(status.data.l[4]));
    }

    send(target, atom("XdndDrop"), source, 0, static_cast<long>(serverTime()), 0, 0);
    XClientMessageEvent finished{};
    // No XdndFinished in time sets no problem of its own; the outcome just lacks the finished
    // mark, and describe() says so.
    if (await(atom("XdndFinished"), target, finished, offer, outcome,
              xdrive::Deadline(dragReplyTimeout))) {
        outcome.finished = true;
        outcome.finishedAccepted = finished.data.l[1] & 1;
        // The action is the third field here, while XdndStatus has it in the fifth.
        outcome.finishedAction = name(static_cast<Atom>(finished.data.l[2]));
    }
    // Given up only now, since the target may convert the selection until it has sent
    // XdndFinished. The flush sends the request at once, as no further Xlib call here would.
    XSetSelectionOwner(display_, selection, None, CurrentTime);
    XFlush(display_);
    return outcome;
}

} // namespace screen
