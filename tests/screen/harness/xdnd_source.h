// A drag source of the freedesktop XDND protocol, version 5, for dropping on the viewer's
// window: it owns XdndSelection, offers its types by XdndEnter (more than three through
// XdndTypeList), moves by XdndPosition and awaits each XdndStatus, drops by XdndDrop, answers
// the target's SelectionRequests with what it offers, and reads XdndFinished.
#pragma once

#include "xdriver/xdriver.h"

#include <X11/Xlib.h>
#include <string>
#include <vector>

namespace screen {

// What the source offers: its types in order (the first three go in XdndEnter itself; with
// more, all of them in XdndTypeList) and the bytes of each type a conversion may ask for.
struct DragOffer {
    struct Item {
        std::string type; // "text/uri-list", "text/plain", ...
        std::string bytes;
    };
    std::vector<Item> items;
};

// A text/uri-list offer of the URIs, each line ended by CRLF, as the protocol writes one.
DragOffer uriListOffer(const std::vector<std::string>& uris);
// The same list behind three other types, so that text/uri-list is named only in XdndTypeList.
DragOffer uriListOfferAmongOthers(const std::vector<std::string>& uris);
// The file:// URI of an absolute path, its bytes outside the unreserved ones and '/' as %XX.
std::string fileUri(const std::string& path);

// What the target answered, as the source saw it.
struct DragOutcome {
    long awareVersion = 0;          // XdndAware on the target; 0 when it has none
    int statusReplies = 0;          // one XdndStatus for each XdndPosition, in time
    bool statusAccepts = false;     // the last XdndStatus, bit 0
    std::string statusAction;       // its action, "" for None
    bool finished = false;          // XdndFinished came
    bool finishedAccepted = false;  // its bit 0
    std::string finishedAction;     // its action, "" for None
    std::vector<std::string> asked; // the targets of the SelectionRequests answered, in order
    std::string problem;            // what went against the protocol, if anything

    [[nodiscard]] std::string describe() const;
};

class DragSource {
  public:
    // A connection of its own to the server, and an unmapped window that speaks for the drag.
    explicit DragSource(const std::string& displayName);
    ~DragSource();
    DragSource(const DragSource&) = delete;
    DragSource& operator=(const DragSource&) = delete;

    // A whole drag onto the window: XdndEnter, XdndPosition at each point (window
    // coordinates) with its XdndStatus awaited, then XdndDrop, whatever the last status said,
    // and XdndFinished awaited. A target without XdndAware is sent nothing.
    DragOutcome drop(Window target, const DragOffer& offer,
                     const std::vector<std::pair<int, int>>& points);

  private:
    [[nodiscard]] Atom atom(const char* name) const;
    [[nodiscard]] std::string name(Atom atom) const;
    Time serverTime();
    void send(Window to, Atom type, long l0, long l1, long l2, long l3, long l4);
    // Waits for a client message of the type from the target, answering SelectionRequests
    // meanwhile; false when it has not come by the deadline.
    bool await(Atom type, Window target, XClientMessageEvent& message, const DragOffer& offer,
               DragOutcome& outcome, const xdrive::Deadline& deadline);
    void answer(const XSelectionRequestEvent& request, const DragOffer& offer,
                DragOutcome& outcome);

    Display* display_ = nullptr;
    Window window_ = None;
};

// How long the source waits for each answer of the target: the viewer takes one event a pass.
constexpr xdrive::milliseconds dragReplyTimeout{5000};

} // namespace screen
