// Starting Xvfb with -displayfd, connecting to it once, and ending it.
#include "xdriver/server.h"

#include "xdriver/picture.h"

#include <X11/extensions/XTest.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace xdrive {
namespace {

constexpr milliseconds startTimeout{30000};

// Xlib keeps one error handler for the whole process, so this code is shared by all Server
// objects. 0 stands for none, as no X error has that code.
int firstError = 0;

// The default visual Xvfb gives a screen of each depth the driver starts.
struct Kind {
    int depth;
    int visual_class;
    unsigned long red, green, blue;
};
// PseudoColor pixels index a colormap, so depth 8 has no channel masks. The 16-bit masks split a
// pixel 5-6-5: 0xF800 is the top five bits.
constexpr Kind kinds[] = {{8, PseudoColor, 0, 0, 0},
                          {16, TrueColor, 0xF800, 0x07E0, 0x001F},
                          {24, TrueColor, 0xFF0000, 0x00FF00, 0x0000FF},
                          {30, TrueColor, 0x3FF00000, 0x000FFC00, 0x000003FF}};

const Kind& kindOf(int depth)
{
    for (const Kind& k : kinds)
        if (k.depth == depth) return k;
    fail("no private server of depth " + std::to_string(depth) + "; the depths are 8, 16, 24, 30");
}

int noteError(Display*, XErrorEvent* event)
{
    // Later errors are often consequences of the first, so they are dropped until syncErrors()
    // resets the code. Returning keeps the program running, where Xlib's default handler would
    // exit.
    if (firstError == 0) firstError = event->error_code;
    return 0;
}

// Reads what the server writes on the -displayfd pipe: its display number and a newline.
std::string readDisplayNumber(int fd, const Deadline& deadline)
{
    std::string number;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        int ready = poll(&p, 1, deadline.leftMs());
        if (ready < 0 && errno == EINTR) continue;
        // A timeout or failed poll gives an empty string, which start() takes as no display.
        if (ready <= 0) return {};
        char c;
        ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || c == '\n') return number;
        number += c;
    }
}

} // namespace

ServerSetup screenFor(int scale)
{
    ServerSetup setup;
    // At scale 1 the window needs 660x500, so the default 1024x768 stays; at scale 2 it needs
    // 1300x980 and both sides grow.
    setup.width = std::max(setup.width, windowWidth * scale + 20);
    setup.height = std::max(setup.height, windowHeight * scale + 20);
    return setup;
}

Server::Server(int depth) : Server(ServerSetup{.depth = depth}) {}

Server::Server(const ServerSetup& setup) : setup_(setup), logPath_(tempFile("xdrive-xvfb"))
{
    (void)kindOf(setup_.depth);
    try {
        start();
        connect();
        checkScreen();
    } catch (...) {
        // The destructor does not run when a constructor throws, so this repeats its work in the
        // same order. The failure message already holds the log text, so the file can go.
        if (dpy_) XCloseDisplay(dpy_);
        xvfb_.reset();
        unlink(logPath_.c_str());
        throw;
    }
}

// setup_ keeps its default depth of 24, which picks the masks to compare with, and xvfb_ stays
// null, which marks a server this object must not end.
Server::Server(const Started& other) : name_(other.name)
{
    connect();
    Visual* v = DefaultVisual(dpy_, screen());
    const Kind& k = kindOf(setup_.depth);
    if (DefaultDepth(dpy_, screen()) != setup_.depth || v->c_class != k.visual_class ||
        v->red_mask != k.red || v->green_mask != k.green || v->blue_mask != k.blue) {
        XCloseDisplay(dpy_);
        fail("display " + name_ + " has no 24-bit TrueColor default visual");
    }
}

Server::~Server()
{
    // Disconnecting must come before the stop: Xlib ends the whole process when it finds its
    // connection broken.
    XCloseDisplay(dpy_);
    if (!xvfb_) return;
    xvfb_->stop(SIGTERM);
    unlink(logPath_.c_str());
}

void Server::start()
{
    int ready[2];
    // Close-on-exec keeps both ends out of children; only the write end is passed on, through
    // keepFd.
    if (pipe2(ready, O_CLOEXEC) != 0) failErrno("cannot make the display pipe");
    SpawnPlan plan;
    std::string screen = std::to_string(setup_.width) + "x" + std::to_string(setup_.height) + "x" +
                         std::to_string(setup_.depth);
    plan.argv = {"Xvfb",      "-displayfd", std::to_string(ready[1]), "-screen", "0", screen,
                 "-nolisten", "tcp"};
    if (!setup_.render) plan.argv.insert(plan.argv.end(), {"-extension", "RENDER"});
    if (setup_.backingStore != ServerSetup::BackingStore::serverDefault)
        plan.argv.push_back(setup_.backingStore == ServerSetup::BackingStore::offered ? "+bs"
                                                                                      : "-bs");
    // LC_ variables override LANG, so they must go for the C locale to take effect.
    plan.environment.unsetPrefix("LC_");
    plan.environment.set("LANG", "C");
    plan.stdoutPath = logPath_;
    plan.stderrPath = logPath_;
    plan.keepFd = ready[1];
    try {
        xvfb_ = std::make_unique<Child>(plan);
    } catch (...) {
        close(ready[0]);
        close(ready[1]);
        throw;
    }
    // With the driver's copy of the write end closed, an Xvfb that dies early gives end of file at
    // once instead of a wait for the full 30 seconds.
    close(ready[1]);
    std::string number = readDisplayNumber(ready[0], Deadline(startTimeout));
    close(ready[0]);
    if (number.empty()) fail("Xvfb did not report a display (is it installed?):\n" + log());
    name_ = ":" + number;
}

void Server::connect()
{
    dpy_ = XOpenDisplay(name_.c_str());
    if (!dpy_) fail("cannot connect to the private server " + name_ + ":\n" + log());
    XSetErrorHandler(noteError);
    // Window waits watch the root's children being created, mapped and destroyed.
    XSelectInput(dpy_, root(), SubstructureNotifyMask);
    // The round trip makes sure the server has the event selection before any window is created
    // that a wait must see.
    XSync(dpy_, False);
}

// The connection must lead to the server just started: its screen and the XTEST extension.
void Server::checkScreen() const
{
    Screen* s = DefaultScreenOfDisplay(dpy_);
    Visual* v = DefaultVisualOfScreen(s);
    const Kind& k = kindOf(setup_.depth);
    int opcode, event, error;
    // The result must equal the setting in both directions: RENDER present when asked for, absent
    // when switched off.
    const bool render = XQueryExtension(dpy_, "RENDER", &opcode, &event, &error);
    bool ours = WidthOfScreen(s) == setup_.width && HeightOfScreen(s) == setup_.height &&
                DefaultDepthOfScreen(s) == setup_.depth && v->c_class == k.visual_class &&
                v->red_mask == k.red && v->green_mask == k.green && v->blue_mask == k.blue &&
                render == setup_.render;
    if (!ours)
        fail("display " + name_ + " is not the private " + std::to_string(setup_.width) + "x" +
             std::to_string(setup_.height) + "x" + std::to_string(setup_.depth) +
             (setup_.render ? "" : " RENDER-less") + " server; refusing to run");
    int event_base, error_base, major, minor;
    if (!XTestQueryExtension(dpy_, &event_base, &error_base, &major, &minor))
        fail("the private server " + name_ + " has no XTEST extension");
}

int Server::syncErrors()
{
    // Errors arrive asynchronously, so only after this round trip have those of earlier requests
    // reached noteError(). False keeps queued events.
    XSync(dpy_, False);
    int code = firstError;
    firstError = 0;
    return code;
}

bool Server::waitEvent(const Deadline& deadline)
{
    XFlush(dpy_);
    // Events already queued count even when the deadline has passed. The loop checks again after
    // each poll, since readable data may be an error or reply and not an event.
    while (XPending(dpy_) == 0) {
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        int ready = poll(&p, 1, deadline.leftMs());
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
    }
    return true;
}

void Server::checkAlive()
{
    if (!xvfb_) return;
    // A zero timeout only looks and does not block.
    if (auto status = xvfb_->wait(milliseconds(0)))
        fail("the private server ended (" + status->describe() + "):\n" + log());
}

std::string Server::log() const { return xvfb_ ? readFile(logPath_) : std::string(); }

} // namespace xdrive
