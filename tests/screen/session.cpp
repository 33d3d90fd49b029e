// The program's private server, the viewer's life in a session, and the one way to wait.
#include "session.h"

#include <stdexcept>

namespace screen {
namespace {

constexpr xdrive::milliseconds exit_timeout{5000};
// How long an action known to change the window may take to show a change at all.
constexpr xdrive::milliseconds change_timeout{8000};

// Null before start_server() and again after end_server(); server() turns a call in either state
// into a Failure instead of a null dereference.
std::unique_ptr<xdrive::Server> the_server;

} // namespace

void start_server(const ServerOptions& options)
{
    the_server = std::make_unique<xdrive::Server>(options.depth);
    xdrive::default_font(*the_server);
}

void end_server() { the_server.reset(); }

xdrive::Server& server()
{
    if (!the_server) throw xdrive::Failure("the private X server is not running");
    return *the_server;
}

Session::Session(SessionOptions options) : options_(std::move(options))
{
    if (options_.opener) opener_ = std::make_unique<Opener>();
}

Session::~Session() = default;

const std::filesystem::path& Session::workdir() const
{
    return options_.workdir.empty() ? folder_.path() : options_.workdir;
}

// A display given in the options takes precedence, and then server() is not called, so such a
// session does not need the shared server to be running.
xdrive::Server& Session::display() const { return options_.display ? *options_.display : server(); }

Opener& Session::opener()
{
    if (!opener_) throw std::logic_error("the session was made without the recording opener");
    return *opener_;
}

// Works once per session: a second call throws, even after stop(), because viewer_ stays set.
const xdrive::Picture& Session::start()
{
    if (viewer_) throw std::logic_error("the viewer of this session has been started already");
    xdrive::Launch launch{HL_VIEWER, workdir().string(), &display(), std::nullopt,
                          options_.arguments};
    // With the recording opener, the viewer gets the opener's path in its launch.
    if (opener_) launch.path = opener_->path();
    viewer_ = std::make_unique<xdrive::Viewer>(launch);
    try {
        window_ = xdrive::wait_for_window(display());
    } catch (const xdrive::Failure& failure) {
        // A zero timeout only polls, so the message can tell a viewer that has ended from one that
        // runs without showing a window.
        auto status = viewer_->wait_exit(xdrive::milliseconds(0));
        throw xdrive::Failure(std::string(failure.what()) + "; the viewer " +
                              (status ? "ended with " + status->describe() : "is still running") +
                              ", its standard error: \"" + viewer_->errors() + "\"");
    }
    return settle();
}

std::optional<xdrive::ExitStatus> Session::wait_exit()
{
    // Set before waiting, so that TearDown() does not report an exit the test asked for as the
    // viewer ending by itself.
    exit_awaited_ = true;
    return viewer_->wait_exit(exit_timeout);
}

void Session::stop()
{
    viewer_->kill();
    // start() finds its window by display alone, so a window left behind could be taken for the
    // next viewer's. window_ is still None when no window was found.
    if (window_ != None) xdrive::wait_until_gone(display(), window_);
}

// The result refers to shot_, which the next action overwrites; copy it to compare two pictures.
const xdrive::Picture& Session::after(const std::function<void()>& action, Change change)
{
    const xdrive::Picture before = change == Change::expected ? grab() : xdrive::Picture{};
    action();
    xdrive::Deadline deadline(change_timeout);
    for (;;) {
        shot_ = xdrive::settle(display(), window_);
        // With an expected change, a settled picture equal to the one before the action is taken
        // again until it differs or 8 seconds have passed. Running out of time throws nothing: the
        // unchanged picture is returned, for the caller's checks to judge.
        if (change == Change::unknown || shot_ != before || deadline.passed()) return shot_;
    }
}

const xdrive::Picture& Session::click(int x, int y, unsigned button, Change change)
{
    return after([&] { xdrive::click(display(), window_, x, y, button); }, change);
}

const xdrive::Picture& Session::press(KeySym keysym, unsigned modifiers, Change change)
{
    return after([&] { xdrive::press_key(display(), window_, keysym, modifiers); }, change);
}

const xdrive::Picture& Session::expose(Change change)
{
    return after([&] { xdrive::expose(display(), window_); }, change);
}

const xdrive::Picture& Session::settle()
{
    return after([] {}, Change::unknown);
}

void Session::send(const xdrive::WindowMessage& message)
{
    xdrive::send_message(display(), window_, message);
}

void ScreenTest::TearDown()
{
    if (!started()) return;
    // Checked before stop(), which kills the viewer and would hide that it had already ended.
    if (!exit_awaited() && !viewer_running())
        ADD_FAILURE() << "the viewer ended by itself ("
                      << wait_exit().value_or(xdrive::ExitStatus{}).describe() << ")";
    stop();
    EXPECT_EQ(viewer_errors(), "") << "the viewer wrote to its standard error";
}

} // namespace screen
