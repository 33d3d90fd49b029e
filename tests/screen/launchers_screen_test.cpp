// The desktop entry started as desktops start it: by GLib's gtk-launch, which finds the entry
// by its id in the XDG data folders, and by dex, which is given the file. Each must start the
// viewer in the user's own data folder, made empty, and the viewer must show that empty
// folder's Balances page. Given a workbook, as a file manager's Open With gives it,
// gtk-launch must start the viewer on that workbook. HOME and the XDG folders are scratch
// ones of the test.
// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "balances_page.h"
#include "expected.h"
#include "live_books.h"
#include "session.h"
#include "window_properties.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace screen;

namespace {

namespace fs = std::filesystem;

const std::string entryName = HL_APP_ID ".desktop";

struct Launcher {
    const char* name;
    // The command line that starts the entry, given the entry's installed path.
    std::vector<std::string> (*argv)(const fs::path& entry);
};

void PrintTo(const Launcher& launcher, std::ostream* out) { *out << launcher.name; }

class StartedByALauncher : public ::testing::TestWithParam<Launcher> {
  protected:
    StartedByALauncher()
    {
        fs::create_directories(applications());
        fs::copy_file(HL_DESKTOP_ENTRY, applications() / entryName);
    }

    [[nodiscard]] fs::path applications() const { return scratch.path() / "share/applications"; }
    [[nodiscard]] fs::path home() const { return scratch.path() / "home"; }

    // Runs the launcher as a session would: the viewer of this build first in PATH, no
    // session bus to hand the start to, and the folders of this test.
    void launch(const Launcher& launcher)
    {
        launch(launcher.name, launcher.argv(applications() / entryName));
    }
    void launch(const std::string& name, const std::vector<std::string>& argv)
    {
        xdrive::SpawnPlan plan;
        plan.argv = argv;
        const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
        plan.environment.set("PATH", fs::path(HL_VIEWER).parent_path().string() + ":" + path);
        plan.environment.set("DISPLAY", server().name());
        plan.environment.set("HOME", home().string());
        plan.environment.unset("XDG_DATA_HOME");
        plan.environment.unset("XDG_CACHE_HOME");
        plan.environment.set("XDG_DATA_DIRS", (scratch.path() / "share").string());
        plan.environment.set("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        plan.workdir = scratch.path().string();
        xdrive::Child child(plan);
        auto status = child.wait(xdrive::milliseconds(20000));
        ASSERT_TRUE(status) << name << " did not return";
        EXPECT_EQ(status->describe(), "exit status 0") << name;
    }

    Folder scratch;
};

TEST_P(StartedByALauncher, OpensTheUsersDataFolderMadeEmpty)
{
    const fs::path folder = home() / ".local/share/hearthledger";
    ASSERT_NO_FATAL_FAILURE(launch(GetParam()));
    Display* dpy = server().display();
    const Window window = xdrive::waitForWindow(server());
    auto pid = longProperty(dpy, window, "_NET_WM_PID", "CARDINAL");
    ASSERT_TRUE(pid && pid->size() == 1) << "no _NET_WM_PID";
    const fs::path proc = "/proc/" + std::to_string(pid->front());
    EXPECT_EQ(fs::read_symlink(proc / "cwd"), folder);
    EXPECT_TRUE(fs::is_directory(folder) && fs::is_empty(folder));
    EXPECT_TRUE(
        looksLike(server(), xdrive::settle(server(), window), balancesPage(BalancesView{})));
    xdrive::sendMessage(server(), window, xdrive::closeRequest(server()));
    xdrive::waitUntilGone(server(), window);
}

std::vector<std::string> gtkLaunch(const fs::path&) { return {"gtk-launch", HL_APP_ID}; }
std::vector<std::string> dex(const fs::path& entry) { return {"dex", entry.string()}; }

using GtkLaunchWithAFile = StartedByALauncher;

TEST_F(GtkLaunchWithAFile, ShowsThatWorkbook)
{
    const fs::path book = scratch.path() / "household.ods";
    writeOdsBook(book, householdA());
    ASSERT_NO_FATAL_FAILURE(launch("gtk-launch", {"gtk-launch", HL_APP_ID, book.string()}));
    const Window window = xdrive::waitForWindow(server());
    const Expected figures = balancesPage(BalancesView{.file = recordsOf(householdA(), 1991)});
    // The window may come up before the import has ended: the figures follow without an action.
    xdrive::Picture shown = xdrive::settle(server(), window);
    for (xdrive::Deadline deadline(xdrive::milliseconds(30000));
         !looksLike(server(), shown, figures) && !deadline.passed();)
        shown = xdrive::settle(server(), window);
    EXPECT_TRUE(looksLike(server(), shown, figures));
    EXPECT_TRUE(fs::exists(home() / ".cache/hearthledger")) << "no cache folder in HOME";
    xdrive::sendMessage(server(), window, xdrive::closeRequest(server()));
    xdrive::waitUntilGone(server(), window);
}

INSTANTIATE_TEST_SUITE_P(Entry, StartedByALauncher,
                         ::testing::Values(Launcher{"GtkLaunch", gtkLaunch}, Launcher{"Dex", dex}),
                         CaseName());

} // namespace
