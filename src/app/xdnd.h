// The window as a drop target of the freedesktop XDND protocol, version 5: a workbook
// dropped from a file manager arrives as a text/uri-list of one local file. The parsing is
// pure; the protocol's state is the drag in progress, at most one.
#pragma once

#include <X11/Xlib.h>
#include <array>
#include <string>
#include <string_view>

namespace hl::xdnd {

constexpr long version = 5;

// The bytes of a URI's percent-encoded text, "%2F" and "%2f" as '/'; false for a '%' not
// followed by two hex digits, or one that makes a NUL byte.
[[nodiscard]] bool percentDecode(std::string_view encoded, std::string& decoded);

enum class Offer {
    oneFile, // path holds the one local file named
    noUri,   // the list names nothing
    severalUris,
    notFileUri, // another scheme (http:, trash:, ...) or "file:" without "//"
    remoteHost, // a file:// URI with a host other than "" or "localhost"
    malformed,  // a bad escape, a NUL, a query or fragment, or no absolute path
    notWorkbook // one local file, but no workbook by its content (a folder, say)
};

struct Drop {
    Offer offer = Offer::noUri;
    std::string path;
};

// What a text/uri-list names: lines ended by CRLF (a bare LF taken too), '#' lines comments,
// empty lines skipped; it must hold exactly one file:// URI of this host.
[[nodiscard]] Drop parseUriList(std::string_view list);

// Whether the file at path is something the viewer opens; the loop passes the workbook
// sniffer, the tests a stand-in.
using Acceptable = bool (*)(const char* path);

// parseUriList, then oneFile only when acceptable(path); notWorkbook otherwise.
[[nodiscard]] Drop decideDrop(std::string_view list, Acceptable acceptable);

// The drag in progress and the atoms the protocol names, interned once.
struct Target {
    Atom aware = None, enter = None, position = None, status = None, leave = None, drop = None,
         finished = None, selection = None, typeList = None, actionCopy = None, uriList = None,
         property = None;
    Acceptable acceptable = nullptr;
    Window source = None; // the drag's source window; None when no drag is over the window
    long sourceVersion = 0;
    bool offersUriList = false;
    bool asked = false;      // the selection asked for at the first position of the drag
    bool converting = false; // the drop waits for the selection asked for
    enum class Verdict { unknown, accept, decline } verdict = Verdict::unknown;
    std::string path; // the workbook the drag offers, once the verdict is accept
    // The latest requests made on a source's window (XdndTypeList read, XdndStatus and
    // XdndFinished sent), by serial, so that an X error of one is known for the drag's.
    struct SourceRequest {
        unsigned long serial = 0;
        Window source = None;
    };
    std::array<SourceRequest, 64> sourceRequests{};
    std::size_t nextRequest = 0;
};

// Interns the atoms and puts XdndAware (version 5) on the window.
void makeAware(Display* display, Window window, Target& target, Acceptable acceptable);

struct Dropped {
    bool handled = false;  // the event was the protocol's and is used up
    bool accepted = false; // a drop was finished as accepted: path is the workbook
    std::string path;
};

// Handles a ClientMessage of the protocol (XdndEnter, XdndPosition, XdndLeave, XdndDrop) or
// the SelectionNotify of a conversion, answering the source as the protocol says. At the
// first XdndPosition of a drag that offers text/uri-list the selection is asked for, and once
// it has come every XdndStatus says whether the drop would be taken: one local file that
// acceptable takes. Until then XdndStatus accepts a text/uri-list, so that a drop that comes
// early is still decided, when its text has come. XdndFinished says whether it was taken. Any
// other event is not handled.
[[nodiscard]] Dropped handleEvent(Display* display, Window window, Target& target,
                                  const XEvent& event);

enum class ErrorOutcome {
    notTheDrags, // no request of a drag: not for this code to judge
    dragEnded,   // of the drag in progress, now ended (source says whose)
    ignored,     // of a drag already over
};

// An X error, from within the library's error handler (so it makes no request): one of a
// request on a drag's source window, or a BadWindow of a request about a window that is not
// the viewer's own (window), ends that drag, when it is still in progress. No XdndFinished is
// sent to a source that may be gone.
[[nodiscard]] ErrorOutcome takeError(Target& target, Window window, const XErrorEvent& error,
                                     Window& source);

} // namespace hl::xdnd
