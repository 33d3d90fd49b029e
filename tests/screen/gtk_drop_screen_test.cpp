// A workbook dropped from a real GTK 3 drag source (a small Python GTK program beside this
// file), driven with XTEST as a user drags: a press on the source, the pointer moved onto the
// viewer's window in steps, a release once the viewer's answer has made the drag a copy. The
// window then shows the workbook's figures. Skipped, saying why, only where GTK cannot open.
// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "balances_page.h"
#include "live_books.h"
#include "live_checks.h"
#include "session.h"
#include "xdnd_source.h"

#include <X11/extensions/XTest.h>

#include <chrono>
#include <sstream>
#include <thread>

using namespace screen;

namespace {

namespace fs = std::filesystem;

// The GTK program's standard output, read line by line as it comes.
class SourceOutput {
  public:
    explicit SourceOutput(std::string path) : path_(std::move(path)) {}
    // Waits for a line that starts with the word; the line, or "" when the deadline passed or
    // the program ended first.
    std::string await(const std::string& word, xdrive::Child& program,
                      xdrive::milliseconds timeout = xdrive::milliseconds(20000))
    {
        xdrive::Deadline deadline(timeout);
        for (;;) {
            std::istringstream lines(xdrive::readFile(path_));
            std::string line;
            for (std::size_t n = 0; std::getline(lines, line); ++n)
                if (n >= seen_ && line.starts_with(word)) {
                    seen_ = n + 1;
                    return line;
                }
            if (deadline.passed() || !program.running()) return "";
            // The program's output is a plain file: look again shortly.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    [[nodiscard]] std::string all() const { return xdrive::readFile(path_); }

  private:
    std::string path_;
    std::size_t seen_ = 0;
};

using GtkDrop = ScreenTest;

TEST_F(GtkDrop, OfAWorkbookShowsItsFigures)
{
    Folder place;
    const fs::path book = place.path() / "household.ods";
    writeOdsBook(book, householdA());
    ASSERT_TRUE(looksLike(server(), start(), balancesPage(BalancesView{})));
    const xdrive::Picture before = shot();

    xdrive::SpawnPlan plan;
    plan.argv = {"/usr/bin/python3", HL_GTK_DRAG_SOURCE, fileUri(book.string()), "760", "620"};
    plan.environment.set("DISPLAY", server().name());
    plan.environment.set("GDK_BACKEND", "x11");
    plan.environment.set("NO_AT_BRIDGE", "1");
    plan.environment.set("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    plan.stdoutPath = xdrive::tempFile("gtk-source-out");
    plan.stderrPath = xdrive::tempFile("gtk-source-err");
    xdrive::Child program(plan);
    SourceOutput output(plan.stdoutPath);
    const std::string ready = output.await("ready", program);
    if (ready.empty()) {
        auto status = program.wait(xdrive::milliseconds(2000));
        const std::string why = xdrive::readFile(plan.stderrPath);
        if (status && status->exited && status->code == 77) GTEST_SKIP() << why;
        FAIL() << "the GTK drag source did not come up: " << why;
    }
    int fromX = 0, fromY = 0;
    std::istringstream(ready.substr(5)) >> fromX >> fromY;

    Display* dpy = server().display();
    int toX = 0, toY = 0;
    Window child = None;
    XTranslateCoordinates(dpy, window(), server().root(), 200 * scale(), 150 * scale(), &toX, &toY,
                          &child);
    XTestFakeMotionEvent(dpy, server().screen(), fromX, fromY, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XFlush(dpy);
    // Past GTK's drag threshold first, then onto the viewer in steps.
    constexpr int steps = 24;
    for (int i = 1; i <= steps; ++i) {
        XTestFakeMotionEvent(dpy, server().screen(), fromX + (toX - fromX) * i / steps,
                             fromY + (toY - fromY) * i / steps, CurrentTime);
        XFlush(dpy);
        if (i == 2) {
            EXPECT_NE(output.await("begin", program), "") << output.all();
        }
    }
    // The viewer takes one event a pass: the moves go on until its answer has come.
    std::string action;
    for (int wiggle = 0; action.empty() && wiggle < 20; ++wiggle) {
        XTestFakeMotionEvent(dpy, server().screen(), toX + wiggle % 2, toY, CurrentTime);
        XFlush(dpy);
        action = output.await("action", program, xdrive::milliseconds(1000));
    }
    EXPECT_EQ(action, "action copy") << output.all();
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
    EXPECT_NE(output.await("end", program), "") << output.all();

    const xdrive::Picture dropped = awaitChange(*this, before);
    EXPECT_TRUE(
        looksLike(server(), dropped, balancesPage({.file = recordsOf(householdA(), 1991)})));
    EXPECT_EQ(output.all().find("failed"), std::string::npos) << output.all();
    program.stop(SIGTERM);
    fs::remove(plan.stdoutPath);
    fs::remove(plan.stderrPath);
}

} // namespace
