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

constexpr xdrive::milliseconds manager_timeout{20000};

void watch_root_properties(xdrive::Server& server)
{
    XWindowAttributes attributes;
    XGetWindowAttributes(server.display(), server.root(), &attributes);
    XSelectInput(server.display(), server.root(), attributes.your_event_mask | PropertyChangeMask);
}

void drop_events(Display* dpy)
{
    XEvent event;
    while (XPending(dpy) > 0) XNextEvent(dpy, &event);
}

// Whether a manager runs: the window it names in _NET_SUPPORTING_WM_CHECK on the root names
// itself there too (a manager that has gone leaves a stale one), and its _NET_CLIENT_LIST is on
// the root. openbox shows both a little before it takes the windows mapped from then on.
bool manager_ready(xdrive::Server& server)
{
    Display* dpy = server.display();
    auto on_root = long_property(dpy, server.root(), "_NET_SUPPORTING_WM_CHECK", "WINDOW");
    if (!on_root || on_root->size() != 1) return false;
    const auto check = static_cast<Window>(on_root->front());
    auto on_check = long_property(dpy, check, "_NET_SUPPORTING_WM_CHECK", "WINDOW");
    bool live = server.sync_errors() == 0 && on_check && on_check->size() == 1 &&
                static_cast<Window>(on_check->front()) == check;
    return live && long_property(dpy, server.root(), "_NET_CLIENT_LIST", "WINDOW");
}

Window listed_client(xdrive::Server& server, std::string_view title)
{
    Display* dpy = server.display();
    auto clients = long_property(dpy, server.root(), "_NET_CLIENT_LIST", "WINDOW");
    for (long id : clients.value_or(std::vector<long>{})) {
        const auto client = static_cast<Window>(id);
        auto name = text_property(dpy, client, "WM_NAME", "STRING");
        if (server.sync_errors() == 0 && name == title) return client;
    }
    return None;
}

} // namespace

Openbox::Openbox(xdrive::Server& server, const std::filesystem::path& home)
    : server_(server), log_path_(xdrive::temp_file("screen-openbox"))
{
    // openbox runs its start-up command once it manages the screen; the command says so
    // through a pipe in the folder.
    const std::string started = (home / "started").string();
    if (mkfifo(started.c_str(), 0600) != 0) xdrive::fail_errno("cannot make " + started);
    const int pipe = open(started.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (pipe < 0) xdrive::fail_errno("cannot open " + started);
    watch_root_properties(server_);
    xdrive::SpawnPlan plan;
    plan.argv = {"openbox", "--sm-disable", "--startup", "sh -c 'echo >" + started + "'"};
    plan.environment.set("DISPLAY", server_.name());
    plan.environment.set("HOME", home.string());
    plan.environment.unset_prefix("XDG_");
    plan.stdout_path = log_path_;
    plan.stderr_path = log_path_;
    child_ = std::make_unique<xdrive::Child>(plan);
    const bool said = wait_started(pipe);
    close(pipe);
    if (!said || !manager_ready(server_))
        xdrive::fail("openbox did not take the screen (is Debian's openbox installed?): " +
                     xdrive::read_file(log_path_));
}

// Waits for the start-up command's line, or for openbox to end first.
bool Openbox::wait_started(int pipe)
{
    xdrive::Deadline deadline(manager_timeout);
    while (!deadline.passed()) {
        pollfd p{pipe, POLLIN, 0};
        if (poll(&p, 1, std::min(deadline.left_ms(), 100)) > 0 && (p.revents & POLLIN)) return true;
        if (child_->wait(xdrive::milliseconds(0))) return false;
    }
    return false;
}

Openbox::~Openbox()
{
    child_.reset();
    unlink(log_path_.c_str());
}

Window Openbox::wait_for_client(std::string_view title)
{
    xdrive::Deadline deadline(manager_timeout);
    for (;;) {
        drop_events(server_.display());
        if (Window client = listed_client(server_, title)) return client;
        if (!server_.wait_event(deadline))
            xdrive::fail("openbox listed no client \"" + std::string(title) + "\" within " +
                         std::to_string(manager_timeout.count()) +
                         " ms: " + xdrive::read_file(log_path_));
    }
}

void ask_to_close(xdrive::Server& server, Window client)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = client;
    event.xclient.message_type = xdrive::atom(server, "_NET_CLOSE_WINDOW");
    event.xclient.format = 32;
    XSendEvent(server.display(), server.root(), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    if (server.sync_errors() != 0) xdrive::fail("the server refused _NET_CLOSE_WINDOW");
}

void UnderOpenbox::SetUp()
{
    manager_ = std::make_unique<Openbox>(server(), manager_home_.path());
    viewer_ = std::make_unique<xdrive::Viewer>(
        xdrive::Launch{HL_VIEWER, data_.path().string(), &server(), std::nullopt});
    client_ = manager_->wait_for_client();
}

void UnderOpenbox::TearDown()
{
    viewer_.reset();
    manager_.reset();
}

} // namespace screen
