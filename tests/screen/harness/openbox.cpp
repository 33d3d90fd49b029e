// openbox on the private server. Waits for clients wake up on the root's property changes,
// since a window manager announces its clients in a root property.
#include "openbox.h"
#include "session.h"

#include "window_properties.h"

#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace screen {
namespace {

constexpr xdrive::milliseconds managerTimeout{20000};

void watchRootProperties(xdrive::Server& server)
{
    XWindowAttributes attributes;
    XGetWindowAttributes(server.display(), server.root(), &attributes);
    XSelectInput(server.display(), server.root(), attributes.your_event_mask | PropertyChangeMask);
}

void dropEvents(Display* dpy)
{
    XEvent event;
    while (XPending(dpy) > 0) XNextEvent(dpy, &event);
}

// Whether a manager runs: the window it names in _NET_SUPPORTING_WM_CHECK on the root names
// itself there too (a manager that has gone leaves a stale one), and its _NET_CLIENT_LIST is on
// the root. openbox shows both a little before it takes the windows mapped from then on.
bool managerReady(xdrive::Server& server)
{
    Display* dpy = server.display();
    auto onRoot = longProperty(dpy, server.root(), "_NET_SUPPORTING_WM_CHECK", "WINDOW");
    if (!onRoot || onRoot->size() != 1) return false;
    const auto check = static_cast<Window>(onRoot->front());
    auto onCheck = longProperty(dpy, check, "_NET_SUPPORTING_WM_CHECK", "WINDOW");
    bool live = server.syncErrors() == 0 && onCheck && onCheck->size() == 1 &&
                static_cast<Window>(onCheck->front()) == check;
    return live && longProperty(dpy, server.root(), "_NET_CLIENT_LIST", "WINDOW");
}

Window listedClient(xdrive::Server& server, std::string_view title)
{
    Display* dpy = server.display();
    auto clients = longProperty(dpy, server.root(), "_NET_CLIENT_LIST", "WINDOW");
    for (long id : clients.value_or(std::vector<long>{})) {
        const auto client = static_cast<Window>(id);
        // STRING, or compound text once the title holds a dash: the title's ASCII as it is.
        auto name = textProperty(dpy, client, "WM_NAME", "STRING");
        if (!name) name = textProperty(dpy, client, "WM_NAME", "COMPOUND_TEXT");
        const bool named = name && (*name == title || name->starts_with(std::string(title) + " "));
        if (server.syncErrors() == 0 && named) return client;
    }
    return None;
}

} // namespace

Openbox::Openbox(xdrive::Server& server, const std::filesystem::path& home)
    : server_(server), logPath_(xdrive::tempFile("screen-openbox"))
{
    // openbox runs its start-up command once it manages the screen; the command says so
    // through a pipe in the folder.
    const std::string started = (home / "started").string();
    if (mkfifo(started.c_str(), 0600) != 0) xdrive::failErrno("cannot make " + started);
    const int pipe = open(started.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (pipe < 0) xdrive::failErrno("cannot open " + started);
    watchRootProperties(server_);
    xdrive::SpawnPlan plan;
    plan.argv = {"openbox", "--sm-disable", "--startup", "sh -c 'echo >" + started + "'"};
    plan.environment.set("DISPLAY", server_.name());
    plan.environment.set("HOME", home.string());
    plan.environment.unsetPrefix("XDG_");
    plan.stdoutPath = logPath_;
    plan.stderrPath = logPath_;
    child_ = std::make_unique<xdrive::Child>(plan);
    const bool said = waitStarted(pipe);
    close(pipe);
    if (!said || !managerReady(server_))
        xdrive::fail("openbox did not take the screen (is Debian's openbox installed?): " +
                     xdrive::readFile(logPath_));
}

// Waits for the start-up command's line, or for openbox to end first.
bool Openbox::waitStarted(int pipe)
{
    xdrive::Deadline deadline(managerTimeout);
    while (!deadline.passed()) {
        pollfd p{pipe, POLLIN, 0};
        if (poll(&p, 1, std::min(deadline.leftMs(), 100)) > 0 && (p.revents & POLLIN)) return true;
        if (child_->wait(xdrive::milliseconds(0))) return false;
    }
    return false;
}

Openbox::~Openbox()
{
    child_.reset();
    unlink(logPath_.c_str());
}

Window Openbox::waitForClient(std::string_view title)
{
    xdrive::Deadline deadline(managerTimeout);
    for (;;) {
        dropEvents(server_.display());
        if (Window client = listedClient(server_, title)) return client;
        if (!server_.waitEvent(deadline))
            xdrive::fail("openbox listed no client \"" + std::string(title) + "\" within " +
                         std::to_string(managerTimeout.count()) +
                         " ms: " + xdrive::readFile(logPath_));
    }
}

void askToClose(xdrive::Server& server, Window client)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = client;
    event.xclient.message_type = xdrive::atom(server, "_NET_CLOSE_WINDOW");
    event.xclient.format = 32;
    XSendEvent(server.display(), server.root(), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    if (server.syncErrors() != 0) xdrive::fail("the server refused _NET_CLOSE_WINDOW");
}

void UnderOpenbox::SetUp()
{
    manager_ = std::make_unique<Openbox>(server(), managerHome_.path());
    viewer_ = std::make_unique<xdrive::Viewer>(
        xdrive::Launch{HL_VIEWER, data_.path().string(), &server(), std::nullopt});
    client_ = manager_->waitForClient();
}

void UnderOpenbox::TearDown()
{
    viewer_.reset();
    manager_.reset();
}

} // namespace screen
