// A private Xvfb for the viewer under test, and the one connection the driver keeps to it.
#pragma once

#include "xdriver/process.h"

#include <X11/Xlib.h>
#include <memory>
#include <string>

namespace xdrive {

// The screen the server is started with unless another is asked for; the driver refuses any
// other. The depth is 8 (PseudoColor), 16 (TrueColor 5-6-5), 24 or 30 (TrueColor 10-10-10).
constexpr int screenWidth = 1024;
constexpr int screenHeight = 768;
constexpr int screenDepth = 24;

struct ServerSetup {
    int depth = screenDepth;
    int width = screenWidth;
    int height = screenHeight;
    bool render = true; // false starts Xvfb with -extension RENDER: a server without it
    // Whether the server keeps the pixels of covered windows that ask it to: Xvfb's +bs and
    // -bs, or neither flag for the server's own default.
    enum class BackingStore {
        serverDefault,
        offered,
        none
    } backingStore = BackingStore::serverDefault;
};

// The default screen, or a larger one that holds the viewer's window at the scale with its
// place and border.
[[nodiscard]] ServerSetup screenFor(int scale);

// Starting a Server starts Xvfb on a display of its own choosing and connects to it. The
// connection stays open for the server's whole life, because Xvfb resets itself when its last
// client leaves. The driver never opens any other display: everything it does goes through
// this connection, and the viewer is given this server's name as its DISPLAY.
class Server {
  public:
    // Throws Failure when the depth is none of the four, or the server does not come up or is
    // not the one started.
    explicit Server(int depth = screenDepth);
    explicit Server(const ServerSetup& setup);
    // Connects to a display that another program started and ends (an Xwayland under a
    // compositor, say) by its name ":N". Its default visual must be 24-bit TrueColor; any
    // screen size will do, and it need not have XTEST. Throws Failure otherwise.
    struct Started {
        std::string name;
    };
    explicit Server(const Started& other);
    ~Server(); // disconnects, then ends and reaps the server if this driver started it
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    [[nodiscard]] Display* display() const { return dpy_; }
    [[nodiscard]] const std::string& name() const { return name_; } // ":N"
    [[nodiscard]] Window root() const { return DefaultRootWindow(dpy_); }
    [[nodiscard]] int screen() const { return DefaultScreen(dpy_); }
    [[nodiscard]] int depth() const { return setup_.depth; }

    // Sends what is buffered, waits for the server to answer, and returns the code of the first
    // X error since the last call (0 for none). Errors never end the driver.
    int syncErrors();
    // Waits until an event is queued on the connection; false if the deadline passes first.
    bool waitEvent(const Deadline& deadline);
    // Throws if the server this driver started has ended.
    void checkAlive();

  private:
    void start();
    void connect();
    void checkScreen() const;
    [[nodiscard]] std::string log() const;

    ServerSetup setup_;
    std::string logPath_;
    std::unique_ptr<Child> xvfb_;
    std::string name_;
    Display* dpy_ = nullptr;
};

} // namespace xdrive
