// Never a mix: while the data tool imports two households into the folder on screen, one after
// the other as fast as it goes, the test clicks between the Balances page and the Utilities
// page (whose item 0 draws two files, the money and the consumption) and looks at every page
// the window shows. Each must be one household's page, whole: the page models' picture of
// household A or of household B, never some of each.
// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "balances_page.h"
#include "live_books.h"
#include "live_checks.h"
#include "series_checks.h"
#include "session.h"

#include <array>
#include <filesystem>
#include <map>

using namespace screen;

namespace {

namespace fs = std::filesystem;

constexpr int utilities = series::utilitiesTab;

// One household's two pages as the models give them.
struct Pages {
    Expected balances;
    xdrive::Picture balancesDrawn;
    series::Canvas utilitiesPage;
};

Pages pagesOf(series::Glyphs& glyphs, const BookFigures& figures)
{
    Expected balances = balancesPage(BalancesView{.file = recordsOf(figures, 1991)});
    xdrive::Picture drawn = drawnOn(server(), balances);
    return {std::move(balances), std::move(drawn),
            series::seriesPage(glyphs, series::View::fresh(utilities), contentsOf(figures))};
}

// Which of the four pictures the shot is: "A0", "B4", ...; "" for none. More than one is a
// fault of the test's households, which must differ on both pages.
std::string whichPage(const xdrive::Picture& shot, const std::map<std::string, Pages>& pages,
                      std::string& alsoMatched)
{
    std::string found;
    for (const auto& [name, page] : pages) {
        const bool balances = samePixels(shot, page.balancesDrawn, page.balances);
        const bool utilitiesPage = series::differences(page.utilitiesPage, shot).empty();
        for (auto [matched, tab] : {std::pair{balances, "0"}, std::pair{utilitiesPage, "4"}}) {
            if (!matched) continue;
            if (!found.empty()) alsoMatched = name + tab;
            found = name + tab;
        }
    }
    return found;
}

using NeverAMix = ScreenTest;

TEST_F(NeverAMix, EveryPageShownIsOneHouseholdsWhole)
{
    Folder place;
    const fs::path bookA = place.path() / "a.ods", bookB = place.path() / "b.ods";
    writeOdsBook(bookA, householdA());
    writeOdsBook(bookB, householdB());
    series::Glyphs glyphs(server());
    std::map<std::string, Pages> pages;
    pages.emplace("A", pagesOf(glyphs, householdA()));
    pages.emplace("B", pagesOf(glyphs, householdB()));
    ASSERT_EQ(runDataTool({"import", bookA.string(), folder().path().string()}).describe(),
              "exit status 0");
    std::string also;
    ASSERT_EQ(whichPage(start(), pages, also), "A0");

    // The imports, one after the other until the test is done: each failure's status and
    // message is kept, and a line is written after each pair.
    const fs::path stop = place.path() / "stop", log = place.path() / "log";
    xdrive::SpawnPlan plan;
    const std::string tool = dataTool(), dir = folder().path().string();
    plan.argv = {"bash",
                 "-c",
                 "while [ ! -e \"$1\" ]; do for b in \"$2\" \"$3\"; do \"$4\" import \"$b\" \"$5\" "
                 ">/dev/null 2>>\"$6.err\" || echo \"status $?\" >>\"$6.err\"; done; echo pair "
                 ">>\"$6\"; done",
                 "imports",
                 stop.string(),
                 bookA.string(),
                 bookB.string(),
                 tool,
                 dir,
                 log.string()};
    xdrive::Child imports(plan);

    std::map<std::string, int> seen;
    for (int round = 0; round < 40; ++round) {
        const int tab = round % 2 ? utilities : 0;
        xdrive::click(server(), window(), series::tabX(tab), series::tabY);
        // A few pages after each click: a page is two grabs in a row that agree; a page that
        // is none of the four is grabbed once more, so that a drawing caught half done is not
        // taken for one.
        for (int look = 0; look < 4; ++look) {
            xdrive::Picture shot = grab();
            while (grab() != shot) shot = grab();
            std::string page = whichPage(shot, pages, also);
            if (page.empty() && grab() == shot) {
                ADD_FAILURE() << "round " << round << ": a page that is neither household's "
                              << "Balances or Utilities page; against A's Balances page: "
                              << samePixels(shot, pages.at("A").balancesDrawn,
                                            pages.at("A").balances)
                                     .message()
                              << "; against the Balances page of no file: "
                              << looksLike(server(), shot, balancesPage(BalancesView{})).message()
                              << "; against B's Balances page: "
                              << samePixels(shot, pages.at("B").balancesDrawn,
                                            pages.at("B").balances)
                                     .message()
                              << "; against A's Utilities page: "
                              << series::differences(pages.at("A").utilitiesPage, shot)
                              << "; against B's Utilities page: "
                              << series::differences(pages.at("B").utilitiesPage, shot);
                break;
            }
            ASSERT_EQ(also, "") << "the households' pages do not differ: " << page;
            if (!page.empty()) ++seen[page];
        }
    }
    fs::create_directory(stop);
    auto ended = imports.wait(xdrive::milliseconds(60000));
    ASSERT_TRUE(ended) << "the imports did not stop";
    EXPECT_EQ(xdrive::readFile(log.string() + ".err"), "") << "an import failed";
    const std::string pairs = xdrive::readFile(log);
    EXPECT_GE(std::count(pairs.begin(), pairs.end(), '\n'), 2) << "too few imports ran";
    EXPECT_GT(seen["A0"] + seen["A4"], 0) << "household A was never seen";
    EXPECT_GT(seen["B0"] + seen["B4"], 0) << "household B was never seen";
    EXPECT_GT(seen["A4"] + seen["B4"], 0) << "the Utilities page was never seen";
}

} // namespace
