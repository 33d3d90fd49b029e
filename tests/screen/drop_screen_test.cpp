// Workbooks dropped on the window by XDND, version 5, from the test's own drag source. One
// local workbook is accepted: the folder on screen takes it as its source, shows its figures
// (the page a direct import shows, and the page its figures give) and shows them again at the
// next start. Anything else is declined at XdndStatus and at XdndFinished, and the window and
// the folder stay as they were.
// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "balances_page.h"
#include "household.h"
#include "live_books.h"
#include "live_checks.h"
#include "session.h"
#include "xdnd_source.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace screen;

namespace {

namespace fs = std::filesystem;

// The drag moves over the window in three steps, the drop lands in the plot area.
const std::vector<std::pair<int, int>> dragPath{{600, 460}, {400, 300}, {200, 150}};

// Where the workbooks lie: apart from the data folder on screen.
class Books {
  public:
    Books() { writeOdsBook(household(), householdA()); }
    [[nodiscard]] fs::path household() const { return place.path() / "household.ods"; }
    Folder place;
};

struct Accepted {
    std::string name;
    DragOffer (*offer)(const std::vector<std::string>& uris);
};

// Three viewers in turn, each on its own: the one dropped on, the next start, a direct import's;
// each is checked to be running before it is stopped.
void PrintTo(const Accepted& accepted, std::ostream* out) { *out << accepted.name; }

class DropOfOneWorkbook : public ::testing::TestWithParam<Accepted> {
  protected:
    void TearDown() override
    {
        for (Session* viewer : {&first, &next, &direct})
            if (viewer->started() && viewer->viewerRunning()) {
                viewer->stop();
                EXPECT_EQ(viewer->viewerErrors(), "") << "a viewer wrote to its standard error";
            }
    }
    Session first;
    Session next{SessionOptions().runningIn(first.folder().path())};
    Session direct;
};

TEST_P(DropOfOneWorkbook, IsShownAndStaysTheFoldersSource)
{
    Books books;
    const Expected emptyPage = balancesPage(BalancesView{});
    ASSERT_TRUE(looksLike(server(), first.start(), emptyPage));
    const xdrive::Picture before = first.shot();

    DragSource source(server().name());
    const DragOutcome outcome =
        source.drop(first.window(), GetParam().offer({fileUri(books.household())}), dragPath);
    SCOPED_TRACE(outcome.describe());
    EXPECT_EQ(outcome.awareVersion, 5);
    EXPECT_EQ(outcome.statusReplies, static_cast<int>(dragPath.size()));
    EXPECT_TRUE(outcome.statusAccepts);
    EXPECT_EQ(outcome.statusAction, "XdndActionCopy");
    EXPECT_TRUE(outcome.finished && outcome.finishedAccepted);
    EXPECT_EQ(outcome.finishedAction, "XdndActionCopy");
    EXPECT_NE(std::find(outcome.asked.begin(), outcome.asked.end(), "text/uri-list"),
              outcome.asked.end());

    const Expected figures = balancesPage(BalancesView{.file = recordsOf(householdA(), 1991)});
    const xdrive::Picture dropped = awaitChange(first, before);
    EXPECT_TRUE(looksLike(server(), dropped, figures)) << "the dropped workbook's page";
    const std::string record = xdrive::readFile(first.folder().path() / ".hearthledger-source");
    EXPECT_NE(record.find(books.household().string()), std::string::npos)
        << "the folder's source record: \"" << record << "\"";

    // The next start in the same folder shows the same figures.
    EXPECT_TRUE(first.viewerRunning());
    first.stop();
    EXPECT_EQ(first.viewerErrors(), "");
    EXPECT_EQ(next.start(), dropped) << "the next start";
    EXPECT_TRUE(looksLike(server(), next.shot(), figures));
    EXPECT_TRUE(next.viewerRunning());
    next.stop();
    EXPECT_EQ(next.viewerErrors(), "");

    // The page a direct import of the workbook shows.
    ASSERT_EQ(runDataTool({"import", books.household().string(), direct.folder().path().string()})
                  .describe(),
              "exit status 0");
    EXPECT_EQ(direct.start(), dropped) << "a direct import's page";
    EXPECT_TRUE(direct.viewerRunning());
}

INSTANTIATE_TEST_SUITE_P(Drops, DropOfOneWorkbook,
                         ::testing::Values(Accepted{"UriListInXdndEnter", uriListOffer},
                                           Accepted{"UriListOnlyInXdndTypeList",
                                                    uriListOfferAmongOthers}),
                         CaseName());

// The own folders of workbooks in the viewer's cache, each by its source record's workbook.
std::map<std::string, fs::path> ownFolders(const fs::path& cache)
{
    std::map<std::string, fs::path> folders;
    for (const auto& entry : fs::directory_iterator(cache / "hearthledger")) {
        const std::string record = xdrive::readFile(entry.path() / ".hearthledger-source");
        folders[record.substr(0, record.find('\n'))] = entry.path();
    }
    return folders;
}

TEST(DropOnAWorkbooksOwnFolder, MovesToTheDroppedWorkbooksOwn)
{
    Folder cache, place;
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    const fs::path a = fs::canonical(place.path()) / "a.ods",
                   b = fs::canonical(place.path()) / "b.ods";
    writeOdsBook(a, householdA());
    writeOdsBook(b, householdB());
    const Expected pageA = balancesPage(BalancesView{.file = recordsOf(householdA(), 1991)});
    const Expected pageB = balancesPage(BalancesView{.file = recordsOf(householdB(), 1991)});

    Session first(SessionOptions().withArguments({a.string()}));
    ASSERT_TRUE(looksLike(server(), first.start(), pageA));
    ASSERT_EQ(ownFolders(cache.path()).size(), 1u);
    const fs::path folderA = ownFolders(cache.path()).at(a.string());
    const auto filesA = folderSnapshot(folderA);
    const xdrive::Picture before = first.shot();

    DragSource source(server().name());
    const DragOutcome outcome =
        source.drop(first.window(), uriListOffer({fileUri(b.string())}), dragPath);
    SCOPED_TRACE(outcome.describe());
    EXPECT_TRUE(outcome.finished && outcome.finishedAccepted);
    EXPECT_TRUE(looksLike(server(), awaitChange(first, before), pageB));
    const std::string titleB = "Hearthledger by Quorvane \xE2\x80\x94 b.ods";
    EXPECT_EQ(awaitTitle(first, [&](const std::string& t) { return t == titleB; }), titleB);
    const auto folders = ownFolders(cache.path());
    EXPECT_EQ(folders.size(), 2u) << "the two workbooks' own folders";
    EXPECT_EQ(folders.count(b.string()), 1u) << "no folder names the dropped workbook";
    EXPECT_EQ(folderSnapshot(folderA), filesA) << "the first workbook's folder changed";

    // The first workbook opened again shows its own figures, from its own folder.
    EXPECT_TRUE(first.viewerRunning());
    first.stop();
    EXPECT_EQ(first.viewerErrors(), "");
    Session again(SessionOptions().withArguments({a.string()}));
    EXPECT_TRUE(looksLike(server(), again.start(), pageA));
    const std::string titleA = "Hearthledger by Quorvane \xE2\x80\x94 a.ods";
    EXPECT_EQ(awaitTitle(again, [&](const std::string& t) { return t == titleA; }), titleA);
    EXPECT_EQ(folderSnapshot(folderA), filesA) << "the first workbook's folder changed";
    EXPECT_TRUE(again.viewerRunning());
    again.stop();
    EXPECT_EQ(again.viewerErrors(), "");
    unsetenv("XDG_CACHE_HOME");
}

// What a declined drop offers, made in a scratch folder of the case's own.
struct Declined {
    std::string name;
    std::vector<std::string> (*uris)(const Folder& place);
};

void PrintTo(const Declined& declined, std::ostream* out) { *out << declined.name; }

class DeclinedDrop : public HouseholdTest, public ::testing::WithParamInterface<Declined> {};

TEST_P(DeclinedDrop, ChangesNothing)
{
    Folder place;
    const std::vector<std::string> uris = GetParam().uris(place);
    start();
    ASSERT_TRUE(showsPage(householdPage(firstYear)));
    const xdrive::Picture before = shot();
    const auto files = folderSnapshot(folder().path());

    for (auto offer : {uriListOffer, uriListOfferAmongOthers}) {
        DragSource source(server().name());
        const DragOutcome outcome = source.drop(window(), offer(uris), dragPath);
        SCOPED_TRACE(outcome.describe());
        EXPECT_EQ(outcome.awareVersion, 5);
        EXPECT_EQ(outcome.statusReplies, static_cast<int>(dragPath.size()));
        EXPECT_FALSE(outcome.statusAccepts) << "XdndStatus accepted it";
        EXPECT_TRUE(outcome.finished) << "no XdndFinished";
        EXPECT_FALSE(outcome.finishedAccepted) << "XdndFinished says accepted";
        EXPECT_EQ(outcome.finishedAction, "") << "XdndFinished names an action";
        EXPECT_EQ(settle(), before) << "the window changed";
        EXPECT_EQ(folderSnapshot(folder().path()), files) << "the folder changed";
    }
}

std::vector<std::string> webAddress(const Folder&) { return {"https://example.org/household.ods"}; }

std::vector<std::string> remoteFile(const Folder& place)
{
    writeOdsBook(place.path() / "household.ods", householdA());
    return {"file://elsewhere.example.org" + (place.path() / "household.ods").string()};
}

std::vector<std::string> twoWorkbooks(const Folder& place)
{
    writeOdsBook(place.path() / "a.ods", householdA());
    writeOdsBook(place.path() / "b.ods", householdB());
    return {fileUri((place.path() / "a.ods").string()), fileUri((place.path() / "b.ods").string())};
}

std::vector<std::string> aFolder(const Folder& place)
{
    fs::create_directory(place.path() / "household.ods");
    return {fileUri((place.path() / "household.ods").string())};
}

std::vector<std::string> notAWorkbook(const Folder& place)
{
    const fs::path text = place.path() / "household.ods";
    std::ofstream(text) << "date,husband,wife\n1991-01-01,1.00,2.00\n";
    return {fileUri(text.string())};
}

INSTANTIATE_TEST_SUITE_P(Drops, DeclinedDrop,
                         ::testing::Values(Declined{"WebAddress", webAddress},
                                           Declined{"FileOfAnotherHost", remoteFile},
                                           Declined{"SeveralFiles", twoWorkbooks},
                                           Declined{"Folder", aFolder},
                                           Declined{"FileThatIsNoWorkbook", notAWorkbook}),
                         CaseName());

} // namespace
