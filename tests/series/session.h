// One private X server for a whole test program, the viewer on it in a folder of data files the
// tests write, with the recording opener first on its PATH; and the checks of a page.
#pragma once

// GoogleTest before Xlib, whose macros (None, Bool) would clash with its names.
#include <gtest/gtest.h>

#include "folder.h"
#include "model.h"
#include "opener.h"

#include "xdrive/xdrive.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace series {

class Session {
  public:
    Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    [[nodiscard]] xdrive::Server& server() { return server_; }
    [[nodiscard]] Folder& folder() { return folder_; }
    [[nodiscard]] Opener& opener() { return opener_; }
    [[nodiscard]] Glyphs& glyphs() { return glyphs_; }
    [[nodiscard]] Window window() const { return window_; }
    [[nodiscard]] pid_t viewer_pid() const { return viewer_->pid(); }
    [[nodiscard]] bool viewer_running() { return viewer_->running(); }
    [[nodiscard]] std::string viewer_errors() const { return viewer_->errors(); }
    // Starts the viewer again if an earlier test left it dead, so that later tests still run.
    void revive();

    // Does the action and returns the window once it has settled; when it is to change the
    // picture, first waits for the window to change.
    xdrive::Picture after(const std::function<void()>& action, bool change);
    // A button-1 click; a change is waited for when the expected page differs from the window.
    xdrive::Picture click(int x, int y, const Canvas* expected = nullptr);
    [[nodiscard]] xdrive::Picture grab() { return xdrive::grab(server_, window_); }

    // The series page as the files hold it now.
    [[nodiscard]] Canvas page(const View& view)
    {
        return series_page(glyphs_, view, folder_.series());
    }
    // Clicks the tab's button; for a series tab, expects the page drawn from scratch.
    xdrive::Picture show_tab(int tab);

  private:
    void start();

    xdrive::Server server_;
    Folder folder_;
    Opener opener_;
    Glyphs glyphs_{server_};
    std::unique_ptr<xdrive::Viewer> viewer_;
    Window window_ = None;
    int tab_ = 0; // the tab last shown
};

// The session of this test program, started on first use and ended after the last test.
Session& session();

// Where a tab's button is clicked.
constexpr int tab_x(int tab) { return 64 + 73 * tab; }
constexpr int tab_y = 27;
// A click on item k of a series page's menu, inside its band.
constexpr int item_y(int k) { return 85 + 18 * k; }

// A click on view option i, inside its band: option i's rows are 303 + 18i to 321 + 18i, and
// the page passes only rows 310 to 355 to the options.
constexpr int option_y(int i) { return 315 + 18 * i; }

// The shot is the expected page: every pixel, and every text as the server draws it.
void expect_page(const xdrive::Picture& shot, const Canvas& expected);

// A pixel worked out by hand.
struct Probe {
    int x, y;
    std::uint32_t colour;
};
void expect_probes(const xdrive::Picture& shot, const std::vector<Probe>& probes);
// None of the colours anywhere inside the area.
void expect_absent(const xdrive::Picture& shot, const Area& area,
                   const std::vector<std::uint32_t>& colours, const std::string& what);

// Every test starts with the default files and a live viewer, and ends with the viewer still
// running and silent.
class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace series
