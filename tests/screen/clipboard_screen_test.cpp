// Ctrl+C: the page on the CLIPBOARD, pasted by real clients. xclip asks for each target; a GTK 3
// client pastes text and image as GTK programs do; the picture pasted is the window's own, at
// 1x and, through INCR, at 4x; the text is the data tool's report of the same page and view,
// which its own tests hold to figures written by hand; and a clipboard manager keeps the text
// after the window has closed.
#include "session.h"

#include "png_read.h"
#include "support/files.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>
#include <set>
#include <sstream>

#include <unistd.h>

using namespace screen;

namespace {

struct Ran {
    std::optional<xdrive::ExitStatus> status;
    std::string out, err;
    [[nodiscard]] bool ok() const { return status && status->exited && status->code == 0; }
};

// A program on the test's server, its standard output kept.
Ran run(const std::vector<std::string>& argv, const std::string& home = {})
{
    xdrive::SpawnPlan plan;
    plan.argv = argv;
    plan.environment.set("DISPLAY", server().name());
    plan.environment.set("GDK_BACKEND", "x11");
    plan.environment.set("NO_AT_BRIDGE", "1");
    plan.environment.set("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    if (!home.empty()) plan.environment.set("HOME", home);
    plan.stdoutPath = xdrive::tempFile("clipboard-out");
    plan.stderrPath = xdrive::tempFile("clipboard-err");
    Ran r;
    {
        xdrive::Child child(plan);
        r.status = child.wait(xdrive::milliseconds(20000));
    }
    r.out = xdrive::readFile(plan.stdoutPath);
    r.err = xdrive::readFile(plan.stderrPath);
    std::filesystem::remove(plan.stdoutPath);
    std::filesystem::remove(plan.stderrPath);
    return r;
}

Ran paste(const std::string& target)
{
    return run({"xclip", "-selection", "clipboard", "-t", target, "-o"});
}

Atom clipboardAtom() { return XInternAtom(server().display(), "CLIPBOARD", False); }

Window clipboardOwner() { return XGetSelectionOwner(server().display(), clipboardAtom()); }

// A requestor of its own on the test's connection, to see what xclip hides: the type each
// answer has, INCR taken chunk by chunk, and MULTIPLE.
class Requestor {
  public:
    Requestor() : dpy_(server().display())
    {
        XSetWindowAttributes a;
        a.event_mask = PropertyChangeMask;
        window_ = XCreateWindow(dpy_, server().root(), 0, 0, 1, 1, 0, CopyFromParent, InputOnly,
                                CopyFromParent, CWEventMask, &a);
    }
    ~Requestor() { XDestroyWindow(dpy_, window_); }
    Requestor(const Requestor&) = delete;
    Requestor& operator=(const Requestor&) = delete;

    [[nodiscard]] Window window() const { return window_; }
    Atom atom(const char* name) { return XInternAtom(dpy_, name, False); }

    struct Answer {
        Atom property = None; // as the SelectionNotify gives it: None when refused
        Atom type = None;     // the property's type; INCR's when the data came so
        std::string bytes;    // the data, the chunks of INCR joined
        int chunks = 0;
    };

    // Converts the CLIPBOARD to the target into the property, and takes the data.
    Answer convert(const char* target, const char* property)
    {
        Answer a;
        XConvertSelection(dpy_, clipboardAtom(), atom(target), atom(property), window_,
                          CurrentTime);
        XEvent ev;
        if (!awaitEvent(ev, [](const XEvent& e) { return e.type == SelectionNotify; })) return a;
        a.property = ev.xselection.property;
        if (a.property == None) return a;
        a.bytes = take(a.property, a.type);
        if (a.type != atom("INCR")) return a;
        for (;;) { // each deletion asks for the next chunk; an empty one ends it
            XDeleteProperty(dpy_, window_, a.property);
            if (!awaitEvent(ev, [&](const XEvent& e) {
                    return e.type == PropertyNotify && e.xproperty.atom == a.property &&
                           e.xproperty.state == PropertyNewValue;
                }))
                return a;
            Atom chunkType = None;
            const std::string chunk = take(a.property, chunkType);
            if (a.chunks++ == 0) a.bytes.clear();
            if (chunk.empty()) break;
            a.bytes += chunk;
        }
        XDeleteProperty(dpy_, window_, a.property);
        return a;
    }

    // A SelectionNotify to this window, the answer to a request.
    bool awaitNotify(XSelectionEvent& notify)
    {
        XEvent ev;
        if (!awaitEvent(ev, [](const XEvent& e) { return e.type == SelectionNotify; }))
            return false;
        notify = ev.xselection;
        return true;
    }

    // A SelectionRequest to this window as the owner of a selection.
    bool awaitRequest(XSelectionRequestEvent& request)
    {
        XEvent ev;
        if (!awaitEvent(ev, [](const XEvent& e) { return e.type == SelectionRequest; }))
            return false;
        request = ev.xselectionrequest;
        return true;
    }

    // The property's data, as bytes; its format's items as they are in memory.
    std::string take(Atom property, Atom& type, Window of = None)
    {
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(dpy_, of == None ? window_ : of, property, 0, 1 << 24, False,
                           AnyPropertyType, &type, &format, &count, &after, &data);
        const std::size_t size = format == 32 ? count * sizeof(long) : count * (format / 8);
        std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
        if (data) XFree(data);
        return bytes;
    }

  private:
    template <typename Wanted> bool awaitEvent(XEvent& ev, Wanted wanted)
    {
        const xdrive::Deadline end(xdrive::milliseconds(5000));
        XFlush(dpy_);
        while (!end.passed()) {
            while (XPending(dpy_)) {
                XNextEvent(dpy_, &ev);
                if (ev.xany.window == window_ && wanted(ev)) return true;
            }
            usleep(5000);
        }
        return false;
    }

    Display* dpy_;
    Window window_ = None;
};

class Copy : public ScreenTest {
  protected:
    using ScreenTest::ScreenTest;

    // The sample household's data files in the viewer's folder, by the data tool.
    void sampleHousehold()
    {
        const Ran r = run({HL_DATA_TOOL, "import", HL_SAMPLE, (workdir() / "data").string()});
        ASSERT_TRUE(r.ok()) << r.err;
        for (const auto& entry : std::filesystem::directory_iterator(workdir() / "data"))
            std::filesystem::rename(entry.path(), workdir() / entry.path().filename());
    }

    // Ctrl+C, once no one owns the CLIPBOARD; returns once the viewer owns it.
    ::testing::AssertionResult copyPage()
    {
        XSetSelectionOwner(server().display(), clipboardAtom(), None, CurrentTime);
        XSync(server().display(), False);
        xdrive::pressKey(display(), window(), XK_c, ControlMask);
        const xdrive::Deadline end(xdrive::milliseconds(5000));
        while (clipboardOwner() == None) {
            if (end.passed()) return ::testing::AssertionFailure() << "no one took the clipboard";
            usleep(20000);
        }
        return ::testing::AssertionSuccess();
    }

    // The report of the page and item in the view, as the data tool prints it.
    std::string report(const std::string& page, const std::string& item, const char* view)
    {
        const Ran r = run({HL_DATA_TOOL, "report", workdir().string(), page, item, "--view", view});
        EXPECT_TRUE(r.ok()) << r.err;
        return r.out;
    }

    // The PNG that xclip pastes, read back.
    xdrive::Picture pastedPicture()
    {
        const std::string path = xdrive::tempFile("clipboard-png");
        const Ran r = paste("image/png");
        EXPECT_TRUE(r.ok()) << r.err;
        hl::test::writeFile(path, r.out);
        pictest::PngFile png = pictest::readPng(path);
        std::filesystem::remove(path);
        EXPECT_EQ(png.error, "");
        EXPECT_EQ(png.colourType, 2); // RGB
        EXPECT_EQ(png.bitDepth, 8);
        return png.picture;
    }
};

std::set<std::string> linesOf(const std::string& text)
{
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.insert(line);
    return lines;
}

TEST_F(Copy, ServesItsTargetsThePictureAndTheTable)
{
    folder().writeYear(1991, {{100000, 50000}, {-20000, 1}, {300000, 250000}});
    start();
    ASSERT_TRUE(copyPage());
    const Ran targets = paste("TARGETS");
    ASSERT_TRUE(targets.ok()) << targets.err;
    EXPECT_EQ(linesOf(targets.out),
              (std::set<std::string>{"TARGETS", "MULTIPLE", "TIMESTAMP", "image/png",
                                     "text/plain;charset=utf-8", "UTF8_STRING", "text/html"}));
    EXPECT_TRUE(pastedPicture() == rawGrab()) << "the picture pasted is not the window's";
    // The page opens inflation-corrected: 1991's factor 1.2879004329004329 on each balance,
    // truncated toward zero, the statistics as the page prints them.
    const std::string table = "Balances: 1991, inflation-corrected to year-2000 money\n"
                              "Date\tHusband (\xC2\xA3)\tWife (\xC2\xA3)\tSum (\xC2\xA3)\n"
                              "1991-01-01\t1287.90\t643.95\t1931.85\n"
                              "1991-01-02\t-257.58\t0.01\t-257.57\n"
                              "1991-01-03\t3863.70\t3219.75\t7083.45\n"
                              "\n"
                              "Maximum (\xC2\xA3)\t07083.45\n"
                              "Minimum (\xC2\xA3)\t-0257.57\n"
                              "Average (\xC2\xA3)\t02919.24\n"
                              "Swing (\xC2\xA3)\t07341.02\n";
    EXPECT_EQ(paste("text/plain;charset=utf-8").out, table);
    EXPECT_EQ(paste("UTF8_STRING").out, table);
    const std::string html = paste("text/html").out;
    EXPECT_NE(html.find("<caption>Balances: 1991, inflation-corrected to year-2000 money"
                        "</caption>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<tr><td>1991-01-03</td><td>3863.70</td><td>3219.75</td>"
                        "<td>7083.45</td></tr>"),
              std::string::npos)
        << html;
    // MULTIPLE: each pair converted, a refused one given None for its property.
    Requestor own;
    const Atom pairs[] = {own.atom("UTF8_STRING"), own.atom("HL_TEXT"),   own.atom("STRING"),
                          own.atom("HL_STRING"),   own.atom("TIMESTAMP"), own.atom("HL_TIME")};
    XChangeProperty(server().display(), own.window(), own.atom("HL_PAIRS"), own.atom("ATOM_PAIR"),
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(pairs), 6);
    const Requestor::Answer multiple = own.convert("MULTIPLE", "HL_PAIRS");
    ASSERT_EQ(multiple.property, own.atom("HL_PAIRS"));
    ASSERT_EQ(multiple.bytes.size(), 6 * sizeof(long));
    const auto* answered = reinterpret_cast<const unsigned long*>(multiple.bytes.data());
    EXPECT_EQ(answered[1], own.atom("HL_TEXT"));
    EXPECT_EQ(answered[3], static_cast<unsigned long>(None));
    EXPECT_EQ(answered[5], own.atom("HL_TIME"));
    Atom type = None;
    EXPECT_EQ(own.take(own.atom("HL_TEXT"), type), table);
    EXPECT_EQ(type, own.atom("UTF8_STRING"));
    EXPECT_EQ(own.take(own.atom("HL_TIME"), type).size(), sizeof(long));
    EXPECT_EQ(type, XA_INTEGER);
    // Targets it does not serve are refused: plain text without its charset, say.
    EXPECT_FALSE(paste("text/plain").ok());
    EXPECT_FALSE(paste("STRING").ok());
    // Serving the pastes drew nothing.
    EXPECT_TRUE(grab() == shot());
}

TEST_F(Copy, OfEveryPageAndItemIsTheReportOfIt)
{
    sampleHousehold();
    start();
    const char* pages[] = {"balances",  "income", "taxation", "house",
                           "utilities", "car",    "summary",  "analysis"};
    const int items[] = {11, 6, 6, 5, 6, 7, 5, 8};
    // Each key is taken before the Ctrl+C behind it: the copy is of the page the key left.
    for (int tab = 0; tab < 8; ++tab) {
        for (int item = 0; item < items[tab]; ++item) {
            ASSERT_TRUE(copyPage());
            EXPECT_EQ(paste("UTF8_STRING").out,
                      report(pages[tab], std::to_string(item), "corrected"))
                << pages[tab] << " " << item;
            if (item + 1 < items[tab]) xdrive::pressKey(display(), window(), XK_Down);
        }
        xdrive::pressKey(display(), window(), XK_Right);
    }
    // The views as recorded and both, on a page of each kind.
    // Back on the Balances page, 1991, drawn afresh.
    press(XK_1, 0, Change::expected);
    ASSERT_TRUE(copyPage());
    EXPECT_EQ(paste("UTF8_STRING").out, report("balances", "1991", "recorded"));
    press(XK_Right, 0, Change::expected);
    press(XK_3, 0, Change::expected);
    ASSERT_TRUE(copyPage());
    EXPECT_EQ(paste("UTF8_STRING").out, report("income", "0", "both"));
}

TEST_F(Copy, PastedByGtk)
{
    sampleHousehold();
    start();
    press(XK_Right, 0, Change::expected);
    ASSERT_TRUE(copyPage());
    const std::string text = xdrive::tempFile("gtk-text"), png = xdrive::tempFile("gtk-png");
    const Ran r = run({"/usr/bin/python3", HL_GTK_CLIPBOARD_PASTE, text, png});
    if (r.status && r.status->exited && r.status->code == 77) GTEST_SKIP() << r.err;
    ASSERT_TRUE(r.ok()) << r.err;
    EXPECT_EQ(xdrive::readFile(text), report("income", "0", "corrected"));
    pictest::PngFile image = pictest::readPng(png);
    EXPECT_EQ(image.error, "");
    EXPECT_TRUE(image.picture == rawGrab()) << "GTK's image is not the window's";
    std::filesystem::remove(text);
    std::filesystem::remove(png);
}

// Parcellite, a clipboard manager of Debian's that does not own CLIPBOARD_MANAGER: it takes
// the text of each copy by reading the clipboard, and owns it again with that text once it is
// empty. (Its history keeps text only, so the picture goes with the window.)
TEST_F(Copy, PastedAfterTheWindowHasClosedWithAClipboardManager)
{
    hl::test::ScratchFolder home("clipboard-home");
    std::filesystem::create_directories(home.root() / ".config" / "parcellite");
    hl::test::writeFile(home.root() / ".config" / "parcellite" / "parcelliterc",
                        "[rc]\nuse_copy=true\nrestore_empty=true\nsave_history=true\n");
    xdrive::SpawnPlan plan;
    plan.argv = {"parcellite", "-n"};
    plan.environment.set("DISPLAY", server().name());
    plan.environment.set("HOME", home.root().string());
    plan.environment.set("NO_AT_BRIDGE", "1");
    plan.environment.set("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    xdrive::Child manager(plan);
    sampleHousehold();
    start();
    ASSERT_TRUE(copyPage());
    const std::string table = report("balances", "1991", "corrected");
    // It reads the clipboard now and then, and writes each new text to its history file.
    const std::filesystem::path history = home.root() / ".local/share/parcellite/history";
    const std::string heading = "Balances: 1991, inflation-corrected to year-2000 money";
    const xdrive::Deadline kept(xdrive::milliseconds(10000));
    while (xdrive::readFile(history.string()).find(heading) == std::string::npos) {
        ASSERT_FALSE(kept.passed()) << "parcellite did not take the text";
        usleep(50000);
    }
    xdrive::pressKey(display(), window(), XK_q);
    ASSERT_TRUE(waitExit());
    const xdrive::Deadline end(xdrive::milliseconds(5000));
    while (clipboardOwner() == None && !end.passed()) usleep(50000);
    ASSERT_NE(clipboardOwner(), static_cast<Window>(None)) << "no one owns the clipboard";
    EXPECT_EQ(paste("UTF8_STRING").out, table);
    ASSERT_TRUE(manager.running());
}

// A clipboard manager as freedesktop.org describes one, played by the test: it owns
// CLIPBOARD_MANAGER, and at the viewer's exit takes each target that the SAVE_TARGETS request
// names from the viewer, which still serves them, before it answers.
TEST_F(Copy, HandedToAClipboardManagerAtExit)
{
    folder().writeYear(1991, {{100000, 50000}, {-20000, 1}, {300000, 250000}});
    start();
    ASSERT_TRUE(copyPage());
    const std::string table = paste("UTF8_STRING").out;
    const std::string png = paste("image/png").out;
    Requestor manager;
    XSetSelectionOwner(server().display(), manager.atom("CLIPBOARD_MANAGER"), manager.window(),
                       CurrentTime);
    xdrive::pressKey(display(), window(), XK_q);
    XSelectionRequestEvent request{};
    ASSERT_TRUE(manager.awaitRequest(request));
    EXPECT_EQ(request.target, manager.atom("SAVE_TARGETS"));
    Atom type = None;
    const std::string named = manager.take(request.property, type, request.requestor);
    EXPECT_EQ(type, XA_ATOM);
    std::set<Atom> targets;
    for (std::size_t k = 0; k + sizeof(long) <= named.size(); k += sizeof(long))
        targets.insert(*reinterpret_cast<const unsigned long*>(named.data() + k));
    EXPECT_EQ(targets,
              (std::set<Atom>{manager.atom("image/png"), manager.atom("text/plain;charset=utf-8"),
                              manager.atom("UTF8_STRING"), manager.atom("text/html")}));
    EXPECT_EQ(manager.convert("UTF8_STRING", "HL_SAVED_TEXT").bytes, table);
    EXPECT_EQ(manager.convert("image/png", "HL_SAVED_PNG").bytes, png);
    // Saved: the viewer ends at once.
    XEvent done{};
    done.xselection.type = SelectionNotify;
    done.xselection.requestor = request.requestor;
    done.xselection.selection = request.selection;
    done.xselection.target = request.target;
    done.xselection.property = request.property;
    done.xselection.time = request.time;
    XSendEvent(server().display(), request.requestor, False, NoEventMask, &done);
    XFlush(server().display());
    const auto status = waitExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
}

// Once another client owns the CLIPBOARD the viewer serves nothing more, even to a request
// sent to its window straight, and hands nothing to a clipboard manager at exit.
TEST_F(Copy, LetsGoWhenAnotherClientTakesTheClipboard)
{
    folder().writeYear(1991, {{100000, 50000}});
    start();
    ASSERT_TRUE(copyPage());
    const Window viewers = clipboardOwner();
    Requestor other;
    Display* dpy = server().display();
    XSetSelectionOwner(dpy, clipboardAtom(), other.window(), CurrentTime);
    XSetSelectionOwner(dpy, other.atom("CLIPBOARD_MANAGER"), other.window(), CurrentTime);
    ASSERT_EQ(clipboardOwner(), other.window());
    XEvent request{};
    request.xselectionrequest.type = SelectionRequest;
    request.xselectionrequest.owner = viewers;
    request.xselectionrequest.requestor = other.window();
    request.xselectionrequest.selection = clipboardAtom();
    request.xselectionrequest.target = other.atom("UTF8_STRING");
    request.xselectionrequest.property = other.atom("HL_LATE");
    request.xselectionrequest.time = CurrentTime;
    XSendEvent(dpy, viewers, False, NoEventMask, &request);
    XSelectionEvent answer{};
    ASSERT_TRUE(other.awaitNotify(answer));
    EXPECT_EQ(answer.property, static_cast<Atom>(None));
    xdrive::pressKey(display(), window(), XK_q);
    ASSERT_TRUE(waitExit());
    XSync(dpy, False);
    XEvent asked;
    EXPECT_FALSE(XCheckTypedWindowEvent(dpy, other.window(), SelectionRequest, &asked))
        << "the viewer asked the manager to save what it no longer owns";
}

class CopyAt4x : public Copy {
  protected:
    CopyAt4x() : Copy(SessionOptions().withArguments({"--scale", "4"})) {}
};

TEST_F(CopyAt4x, SendsTheLargePictureByIncr)
{
    sampleHousehold();
    start();
    ASSERT_EQ(scale(), 4);
    ASSERT_TRUE(copyPage());
    const xdrive::Picture pasted = pastedPicture();
    EXPECT_EQ(pasted.width, 2560);
    EXPECT_EQ(pasted.height, 1920);
    EXPECT_TRUE(pasted == rawGrab()) << "the picture pasted is not the window's";
    // The same bytes, seen coming by INCR in chunks.
    Requestor own;
    const Requestor::Answer png = own.convert("image/png", "HL_PNG");
    EXPECT_EQ(png.type, own.atom("INCR"));
    EXPECT_GT(png.chunks, 2);
    EXPECT_EQ(png.bytes, paste("image/png").out);
}

} // namespace
