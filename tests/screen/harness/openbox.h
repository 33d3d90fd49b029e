// Debian's openbox as the window manager of the private server: started on it, waited for
// until it has taken the root, asked about the windows it manages, and asked to close one as
// a task bar or wmctrl -c asks it.
#pragma once

// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "data.h"
#include "xdriver/xdriver.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace screen {

class Openbox {
  public:
    // Starts openbox with the folder as its home and waits until it manages the screen; throws
    // with openbox's own words when it does not.
    Openbox(xdrive::Server& server, const std::filesystem::path& home);
    ~Openbox();
    Openbox(const Openbox&) = delete;
    Openbox& operator=(const Openbox&) = delete;

    // Waits until the manager lists a client window of that WM_NAME in _NET_CLIENT_LIST.
    Window waitForClient(std::string_view title = xdrive::viewerTitle);

  private:
    bool waitStarted(int pipe);

    xdrive::Server& server_;
    std::string logPath_;
    std::unique_ptr<xdrive::Child> child_;
};

// _NET_CLOSE_WINDOW for the client, sent to the root window with the masks and data that
// wmctrl -c uses.
void askToClose(xdrive::Server& server, Window client);

// A test of the viewer under openbox: the manager started on the program's server, then the
// viewer in an empty data folder, and its window once the manager lists it as a client.
class UnderOpenbox : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    Folder managerHome_, data_;
    std::unique_ptr<Openbox> manager_;
    std::unique_ptr<xdrive::Viewer> viewer_;
    Window client_ = None;
};

} // namespace screen
