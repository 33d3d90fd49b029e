// Running the viewer for a screen test: the program's private server, a fresh folder of
// fixture files per test, and the viewer started there with its window found and settled.
#pragma once

// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "balance_files.h"
#include "xdrive/xdrive.h"

#include <filesystem>
#include <memory>

namespace screen {

// The private X server of this test program, started once before the first test.
xdrive::Server& server();

// A new empty folder, removed with everything in it at the end.
class Folder {
  public:
    Folder();
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A test that runs the viewer in its own folder. Nothing is ever reported by the viewer while
// it runs, so every test also checks that its standard error stays empty.
class ViewerTest : public ::testing::Test {
  protected:
    void TearDown() override;

    [[nodiscard]] const std::filesystem::path& folder() const { return folder_.path(); }
    void write_year(int year, const Records& records);

    // Starts the viewer in the folder and waits for its first picture to settle.
    const xdrive::Picture& start();
    // Each action waits for the window to settle and returns the new picture.
    const xdrive::Picture& click(int x, int y, unsigned button = 1);
    const xdrive::Picture& expose();
    [[nodiscard]] const xdrive::Picture& shot() const { return shot_; }

    void send(const xdrive::WindowMessage& message);
    // Waits for the viewer to end after the test has asked it to.
    std::optional<xdrive::ExitStatus> wait_exit();
    [[nodiscard]] bool viewer_running() { return viewer_->running(); }
    [[nodiscard]] Window window() const { return window_; }

  private:
    Folder folder_;
    std::unique_ptr<xdrive::Viewer> viewer_;
    Window window_ = None;
    xdrive::Picture shot_;
    bool exit_awaited_ = false;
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
