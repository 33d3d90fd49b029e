// The loop is not blocked by an import: while the viewer's import of a slow workbook (eleven
// balances sheets, each close to the data tool's bound on the elements of an entry) still
// runs, each key still switches the tab, and the tab strip shows it before the import has
// ended. Once the import is over the workbook's figures show.
// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "balances_page.h"
#include "live_books.h"
#include "live_checks.h"
#include "session.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>

using namespace screen;

namespace {

namespace fs = std::filesystem;

TEST(BusyImport, KeysStillSwitchTheTabWhileItRuns)
{
    Folder cache, place;
    // The viewer's cache folder of workbooks lies in the test's scratch folder.
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    const fs::path book = place.path() / "household.xlsx";
    BookFigures figures;
    for (int year = 1991; year <= 2001; ++year) figures.balances[year] = {150000 + year, 70000};
    writeSlowBook(book, figures);

    Session viewer(SessionOptions().withArguments({book.string()}));
    viewer.start();
    ASSERT_TRUE(importRunning(viewer.viewerPid()))
        << "the import ended before the first key: the workbook is not slow enough";
    for (int tab = 1; tab <= 3; ++tab) {
        SCOPED_TRACE("the key to tab " + std::to_string(tab));
        xdrive::pressKey(server(), viewer.window(), XK_Right);
        const Expected strip = tabStrip(tab);
        xdrive::Deadline deadline(xdrive::milliseconds(60000));
        while (!looksLike(server(), viewer.grab(), strip, tabStripRows) && !deadline.passed()) {
        }
        EXPECT_TRUE(looksLike(server(), viewer.grab(), strip, tabStripRows));
        EXPECT_TRUE(importRunning(viewer.viewerPid())) << "the tab changed only after the import";
    }

    for (xdrive::Deadline deadline(xdrive::milliseconds(120000));
         importRunning(viewer.viewerPid()) && !deadline.passed();)
        viewer.settle();
    for (int tab = 3; tab > 0; --tab) viewer.press(XK_Left);
    EXPECT_TRUE(looksLike(server(), viewer.shot(),
                          balancesPage(BalancesView{.file = recordsOf(figures, 1991)})));
    EXPECT_TRUE(viewer.viewerRunning());
    viewer.stop();
    EXPECT_EQ(viewer.viewerErrors(), "");
    unsetenv("XDG_CACHE_HOME");
}

} // namespace
