// The program's private server, the viewer's life in a session, and the one way to wait.
#include "session.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <stdexcept>

namespace screen {
namespace {

// How long waitExit() waits for the viewer to end.
constexpr xdrive::milliseconds exitTimeout{5000};
// How long an action known to change the window may take to show a change at all.
constexpr xdrive::milliseconds changeTimeout{8000};

// Shared by all sessions that bring no display of their own. Empty before startServer() and after
// endServer().
std::unique_ptr<xdrive::Server> theServer;

} // namespace

void startServer(const ServerOptions& options)
{
    theServer = std::make_unique<xdrive::Server>(xdrive::ServerSetup{.depth = options.depth,
                                                                     .width = options.width,
                                                                     .height = options.height,
                                                                     .render = options.render});
    xdrive::defaultFont(*theServer);
}

void endServer() { theServer.reset(); }

// Throws instead of handing out a null reference, so a missing startServer() shows up with a clear
// message.
xdrive::Server& server()
{
    if (!theServer) throw xdrive::Failure("the private X server is not running");
    return *theServer;
}

// No value removes the property, whereas an empty string leaves it in place with no contents.
void setRootResources(const std::optional<std::string>& resources)
{
    Display* dpy = server().display();
    if (resources)
        XChangeProperty(dpy, server().root(), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(resources->data()),
                        static_cast<int>(resources->size()));
    else
        XDeleteProperty(dpy, server().root(), XA_RESOURCE_MANAGER);
    // Xlib queues requests and reports their errors later. Synchronising here ties an error to
    // this change and not to some later call.
    if (int error = server().syncErrors())
        throw xdrive::Failure("cannot set the root window's resources (X error " +
                              std::to_string(error) + ")");
}

// The opener has to exist before start(), which puts its path into the viewer's launch settings.
Session::Session(SessionOptions options) : options_(std::move(options))
{
    if (options_.opener) opener_ = std::make_unique<Opener>();
}

Session::~Session() = default;

// The session's own folder serves unless the options name another one.
const std::filesystem::path& Session::workdir() const
{
    return options_.workdir.empty() ? folder_.path() : options_.workdir;
}

xdrive::Server& Session::display() const { return options_.display ? *options_.display : server(); }

Opener& Session::opener()
{
    if (!opener_) throw std::logic_error("the session was made without the recording opener");
    return *opener_;
}

// Launches the viewer, finds its window, works out the scale and returns the first settled
// picture. It works once per session: viewer_ stays set even when the window is not found.
const xdrive::Picture& Session::start()
{
    if (viewer_) throw std::logic_error("the viewer of this session has been started already");
    xdrive::Launch launch{options_.program.empty() ? HL_VIEWER : options_.program,
                          workdir().string(), &display(), options_.path, options_.arguments};
    // The recording opener takes precedence over a path given in the options.
    if (opener_) launch.path = opener_->path();
    viewer_ = std::make_unique<xdrive::Viewer>(launch);
    try {
        // This build's viewer is the session's own process, whose window carries its pid: so
        // each of several sessions finds its own window. Another program may start it.
        window_ = xdrive::waitForWindow(display(), xdrive::viewerTitle, xdrive::windowTimeout,
                                        options_.program.empty() ? viewer_->pid() : 0);
        // Uses the raw grab, because grab() needs the scale that is only being determined here. A
        // window twice the 1x width gives 2; the lower limit of 1 keeps later coordinates from
        // being multiplied by 0.
        scale_ = std::max(1, rawGrab().width / xdrive::windowWidth);
    } catch (const xdrive::Failure& failure) {
        // A wait of zero only asks whether the viewer has ended, so that the message can tell a
        // crash from a window that did not appear.
        auto status = viewer_->waitExit(xdrive::milliseconds(0));
        throw xdrive::Failure(std::string(failure.what()) + "; the viewer " +
                              (status ? "ended with " + status->describe() : "is still running") +
                              ", its standard error: \"" + viewer_->errors() + "\"");
    }
    return settle();
}

// The flag is set before waiting and tells TearDown() that the exit was intended.
std::optional<xdrive::ExitStatus> Session::waitExit()
{
    exitAwaited_ = true;
    return viewer_->waitExit(exitTimeout);
}

// Needs a started session. The window may still be None if start() failed; otherwise this returns
// only once the window is gone from the display.
void Session::stop()
{
    viewer_->kill();
    if (window_ != None) xdrive::waitUntilGone(display(), window_);
}

// Runs the action and waits until the window has settled. The result refers to shot_, which the
// next action overwrites, so a caller that wants to compare two pictures must copy the first.
const xdrive::Picture& Session::after(const std::function<void()>& action, Change change)
{
    // Taken before the action, and only when there is a change to wait for.
    const xdrive::Picture before = change == Change::expected ? grab() : xdrive::Picture{};
    action();
    xdrive::Deadline deadline(changeTimeout);
    for (;;) {
        shot_ = at1x(xdrive::settle(display(), window_));
        // The window may settle before the viewer has reacted, so an unchanged picture is taken
        // again until the deadline. After that the unchanged picture is returned without an
        // exception, and the caller's own checks have to notice.
        if (change == Change::unknown || shot_ != before || deadline.passed()) return shot_;
    }
}

xdrive::Picture Session::grab() const { return at1x(rawGrab()); }

// Brings an enlarged window back to 1x, so the rest of the code can use one set of coordinates. It
// throws if the shot cannot be reduced, since comparing it would be meaningless.
xdrive::Picture Session::at1x(const xdrive::Picture& shot) const
{
    if (scale_ == 1) return shot;
    std::string why;
    std::optional<xdrive::Picture> picture = xdrive::reduced(shot, scale_, why);
    if (!picture)
        throw xdrive::Failure("the window at " + std::to_string(scale_) +
                              "x is not the 1x picture enlarged: " + why);
    return *picture;
}

const xdrive::Picture& Session::click(int x, int y, unsigned button, Change change)
{
    // At scale 2 the point (10, 20) is clicked at (21, 41).
    const int last = scale_ - 1; // within the block, the pixel furthest from its point
    return after(
        [&] { xdrive::click(display(), window_, x * scale_ + last, y * scale_ + last, button); },
        change);
}

const xdrive::Picture& Session::press(KeySym keysym, unsigned modifiers, Change change)
{
    return after([&] { xdrive::pressKey(display(), window_, keysym, modifiers); }, change);
}

const xdrive::Picture& Session::expose(Change change)
{
    return after([&] { xdrive::expose(display(), window_); }, change);
}

// An empty action with an unknown outcome: one wait for a steady window, then a new shot.
const xdrive::Picture& Session::settle()
{
    return after([] {}, Change::unknown);
}

// Unlike click() and press(), this neither waits nor takes a picture; settle() does that
// afterwards.
void Session::send(const xdrive::WindowMessage& message)
{
    xdrive::sendMessage(display(), window_, message);
}

void ScreenTest::TearDown()
{
    if (!started()) return;
    // Checked before stop(), which kills the viewer itself. An exit the test has waited for is not
    // a failure.
    if (!exitAwaited() && !viewerRunning())
        ADD_FAILURE() << "the viewer ended by itself ("
                      << waitExit().value_or(xdrive::ExitStatus{}).describe() << ")";
    stop();
    // Read after the viewer has been stopped, so that messages from its whole run count.
    EXPECT_EQ(viewerErrors(), "") << "the viewer wrote to its standard error";
}

} // namespace screen
