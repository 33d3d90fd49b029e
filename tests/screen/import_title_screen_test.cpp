// The title while the viewer's import runs: an import still running half a second after its
// start says so, in _NET_WM_NAME and in WM_NAME (compound text, for the dash and the ellipsis),
// until it ends and the usual title comes back; a quick import never says so.
// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "balances_page.h"
#include "live_books.h"
#include "live_checks.h"
#include "session.h"
#include "window_properties.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

using namespace screen;

namespace {

namespace fs = std::filesystem;

const std::string dash = "\xE2\x80\x94";
const std::string ellipsis = "\xE2\x80\xA6";

class ImportTitle : public ::testing::Test {
  protected:
    ImportTitle() { ::setenv("XDG_CACHE_HOME", cache.path().c_str(), 1); }
    ~ImportTitle() override { ::unsetenv("XDG_CACHE_HOME"); }
    Folder cache, place;
};

TEST_F(ImportTitle, ASlowImportSaysSoUntilItEnds)
{
    const fs::path book = place.path() / "household.xlsx";
    BookFigures figures;
    for (int year = 1991; year <= 2001; ++year) figures.balances[year] = {120000 + year, 64000};
    writeSlowBook(book, figures);

    Session viewer(SessionOptions().withArguments({book.string()}));
    viewer.start();
    const std::string importing =
        "Hearthledger by Quorvane " + dash + " household.xlsx: importing" + ellipsis;
    EXPECT_EQ(awaitTitle(
                  viewer, [&](const std::string& t) { return t == importing; }, 30),
              importing);
    EXPECT_TRUE(importRunning(viewer.viewerPid())) << "the title said so after the import";
    // WM_NAME in compound text: Latin-1 as it stands, the dash and the ellipsis in UTF-8
    // segments.
    const std::string utf8In = "\x1B%G", utf8Out = "\x1B%@";
    EXPECT_EQ(textProperty(viewer.display().display(), viewer.window(), "WM_NAME", "COMPOUND_TEXT"),
              "Hearthledger by Quorvane " + utf8In + dash + utf8Out + " household.xlsx: importing" +
                  utf8In + ellipsis + utf8Out);

    const std::string followed = "Hearthledger by Quorvane " + dash + " household.xlsx";
    EXPECT_EQ(awaitTitle(
                  viewer, [&](const std::string& t) { return t == followed; }, 120),
              followed);
    EXPECT_FALSE(importRunning(viewer.viewerPid())) << "the usual title while the import runs";
    EXPECT_TRUE(looksLike(server(), viewer.settle(),
                          balancesPage(BalancesView{.file = recordsOf(figures, 1991)})));
    EXPECT_TRUE(viewer.viewerRunning());
    viewer.stop();
    EXPECT_EQ(viewer.viewerErrors(), "");
}

// Every _NET_WM_NAME the window is given while the action runs and the window then shows the
// page, read at each of its PropertyNotify events on a connection of the test's own; took,
// the time from the action's end to the page.
std::set<std::string> titlesWhile(Session& viewer, const std::function<void()>& action,
                                  const Expected& page, std::chrono::milliseconds& took)
{
    Display* own = XOpenDisplay(server().name().c_str());
    EXPECT_NE(own, nullptr);
    if (!own) return {};
    const Atom netWmName = XInternAtom(own, "_NET_WM_NAME", False);
    XSelectInput(own, viewer.window(), PropertyChangeMask);
    XSync(own, False);
    action();
    const auto done = std::chrono::steady_clock::now();
    std::set<std::string> titles;
    auto takeEvents = [&] {
        while (XPending(own) > 0) {
            XEvent ev;
            XNextEvent(own, &ev);
            if (ev.type == PropertyNotify && ev.xproperty.atom == netWmName)
                titles.insert(windowTitle(viewer));
        }
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!looksLike(server(), viewer.grab(), page) && std::chrono::steady_clock::now() < end)
        takeEvents();
    took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 done);
    XSync(own, False);
    takeEvents();
    XCloseDisplay(own);
    return titles;
}

TEST_F(ImportTitle, AQuickImportNeverSaysSo)
{
    const fs::path book = place.path() / "household.ods";
    writeOdsBook(book, householdA());
    Session viewer(SessionOptions().withArguments({book.string()}));
    EXPECT_TRUE(looksLike(server(), viewer.start(),
                          balancesPage(BalancesView{.file = recordsOf(householdA(), 1991)})));

    const Expected saved = balancesPage(BalancesView{.file = recordsOf(householdB(), 1991)});
    std::chrono::milliseconds took{};
    const std::set<std::string> titles = titlesWhile(
        viewer,
        [&] {
            // A save as spreadsheets make it: a new file renamed over the workbook.
            const fs::path written = place.path() / "household.ods.new";
            writeOdsBook(written, householdB());
            fs::rename(written, book);
        },
        saved, took);
    EXPECT_TRUE(looksLike(server(), viewer.settle(), saved));
    // The save on screen within half a second: its import took less, and is never said. (On a
    // machine so loaded that it took longer, saying so would be right.)
    if (took < std::chrono::milliseconds(500)) {
        for (const std::string& title : titles) {
            EXPECT_EQ(title.find("importing"), title.npos) << title;
        }
    }
    EXPECT_TRUE(viewer.viewerRunning());
    viewer.stop();
    EXPECT_EQ(viewer.viewerErrors(), "");
}

} // namespace
