// The screen-test harness: the viewer on this program's private X server, in a folder of fixture
// files, driven by XTEST and read back by XGetImage.
//
// Writing a new screen test:
//  - Add a program in CMakeLists.txt: add_screen_test(my_screen my_screen_test.cpp), with
//    DEPTH 16 after the sources for a server of another depth. The harness gives it its main,
//    which starts the one private server of the program before the first test.
//  - Derive the fixture from screen::ScreenTest; it is a Session of its own for every test. Pass
//    SessionOptions to ScreenTest's constructor for the recording opener, command-line
//    arguments or another working folder: ScreenTest(SessionOptions().withArguments({"--help"})).
//  - Write the fixture files with folder() (writeSeries, writeYear, writeBytes, remove,
//    makeDirectory), then start(). Every action (click, press, expose, settle) waits for the
//    window to settle and returns its picture; grab() reads it as it is. send() and
//    xdrive::click() act without waiting, for tests of what the viewer does in between.
//  - Compare the picture with a page model beside this file (balances_page.h, series_page.h)
//    or with pixels and texts worked out from the layout, never with an earlier picture of the
//    program's own as the expected value.
//  - A viewer at scale N (withArguments({"--scale", "2"}), or chosen from the server's
//    resources) is driven and read at 1x: every action clicks at the last pixel of the N by N
//    block of its 1x point, and every picture it returns is the window with each block as one
//    pixel, after checking that each block is one colour (a block that is not fails the test).
//    So the page models serve at every scale. rawGrab() reads the window as it is.
//  - At the end of each test the viewer must still run (unless the test waited for its exit),
//    and its standard error must be empty.
#pragma once

// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "data.h"
#include "recording_opener.h"
#include "xdriver/xdriver.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace screen {

// The private server of a test program; its main starts it once with these options.
struct ServerOptions {
    int depth = xdrive::screenDepth;
    int width = xdrive::screenWidth;
    int height = xdrive::screenHeight;
    bool render = true;
};
// Starts the program's server; everything that starts one goes through here.
void startServer(const ServerOptions& options);
void endServer();
// The program's server; throws if it is not running.
xdrive::Server& server();

// Sets the RESOURCE_MANAGER property of the server's root window, as xrdb does, that a viewer
// started afterwards reads; nullopt deletes it.
void setRootResources(const std::optional<std::string>& resources);

// What a session starts the viewer with, chained: SessionOptions().withOpener().
struct SessionOptions {
    bool opener = false;                // the recording opener first on the viewer's PATH
    std::vector<std::string> arguments; // the viewer's command line after its name
    std::filesystem::path workdir;      // where the viewer runs; empty: the session's folder
    xdrive::Server* display = nullptr;  // the server it runs on; nullptr: the program's
    std::string program;                // the viewer's binary; empty: this build's
    std::optional<std::string> path;    // the viewer's PATH; nullopt: the test's own

    SessionOptions& withOpener()
    {
        opener = true;
        return *this;
    }
    SessionOptions& withArguments(std::vector<std::string> list)
    {
        arguments = std::move(list);
        return *this;
    }
    SessionOptions& runningIn(std::filesystem::path folder)
    {
        workdir = std::move(folder);
        return *this;
    }
    // Another copy of the viewer, with that PATH: what it finds beside itself and on PATH.
    SessionOptions& runningCopy(std::string binary, std::string searchPath)
    {
        program = std::move(binary);
        path = std::move(searchPath);
        return *this;
    }
    SessionOptions& on(xdrive::Server& other)
    {
        display = &other;
        return *this;
    }
};

// Whether an action is known to change the window: then the wait goes on until it has changed
// (a slow viewer has not yet taken the event) and then settled.
enum class Change { unknown, expected };

// The viewer in a folder of its own, on the program's server.
class Session {
  public:
    explicit Session(SessionOptions options = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    [[nodiscard]] Folder& folder() { return folder_; }
    [[nodiscard]] const std::filesystem::path& workdir() const;
    // The server the viewer runs on.
    [[nodiscard]] xdrive::Server& display() const;
    // The recording opener; throws unless the options asked for it.
    [[nodiscard]] Opener& opener();

    // Starts the viewer, waits for its window (its own, by its pid, when this build's viewer is
    // run: one of several sessions on one server) and for the first picture to settle.
    const xdrive::Picture& start();
    [[nodiscard]] bool started() const { return viewer_ != nullptr; }
    [[nodiscard]] Window window() const { return window_; }
    [[nodiscard]] pid_t viewerPid() const { return viewer_->pid(); }
    [[nodiscard]] bool viewerRunning() { return viewer_->running(); }
    [[nodiscard]] std::string viewerErrors() const { return viewer_->errors(); }
    // Waits for the viewer to end after the test has asked it to.
    std::optional<xdrive::ExitStatus> waitExit();
    [[nodiscard]] bool exitAwaited() const { return exitAwaited_; }
    // Kills the viewer and waits for its window to go.
    void stop();

    // Each action waits for the window to settle and returns the new picture.
    const xdrive::Picture& click(int x, int y, unsigned button = 1,
                                 Change change = Change::unknown);
    // A key of the keysym, with modifiers such as ControlMask held.
    const xdrive::Picture& press(KeySym keysym, unsigned modifiers = 0,
                                 Change change = Change::unknown);
    const xdrive::Picture& expose(Change change = Change::unknown);
    // Waits for the window to settle after whatever the test did last.
    const xdrive::Picture& settle();
    // The picture the last action returned.
    [[nodiscard]] const xdrive::Picture& shot() const { return shot_; }
    // The window as it is now, without waiting, at 1x.
    [[nodiscard]] xdrive::Picture grab() const;
    // The window as it is now, pixel for pixel.
    [[nodiscard]] xdrive::Picture rawGrab() const { return xdrive::grab(display(), window_); }
    // The scale the viewer draws at: its window's width over 640.
    [[nodiscard]] int scale() const { return scale_; }

    // Sends a client message to the window, without waiting.
    void send(const xdrive::WindowMessage& message);

  private:
    const xdrive::Picture& after(const std::function<void()>& action, Change change);
    [[nodiscard]] xdrive::Picture at1x(const xdrive::Picture& shot) const;

    SessionOptions options_;
    Folder folder_;
    std::unique_ptr<Opener> opener_;
    std::unique_ptr<xdrive::Viewer> viewer_;
    Window window_ = None;
    int scale_ = 1;
    xdrive::Picture shot_;
    bool exitAwaited_ = false;
};

// A test with a session of its own. Nothing is ever reported by the viewer while it runs, so
// every test also checks that its standard error stays empty.
class ScreenTest : public ::testing::Test, public Session {
  protected:
    explicit ScreenTest(SessionOptions options = {}) : Session(std::move(options)) {}
    void TearDown() override;
};

// Names the cases of a parameterised test by their name member.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

} // namespace screen
