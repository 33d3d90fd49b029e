// The folders the viewer shows and writes, against what another process or another user does
// to them: a folder on screen removed and made again is shown again, by its path.
#include "session.h"

#include "balances_page.h"
#include "live_books.h"
#include "live_checks.h"
#include "support/files.h"
#include "support/scratch.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {
namespace fs = std::filesystem;
using screen::balancesPage;
using screen::BalancesView;
using screen::householdA;
using screen::householdB;
using screen::recordsOf;

const std::string usualTitle = "Hearthledger by Quorvane";
const std::string exitedWell = xdrive::ExitStatus{true, 0, 0}.describe();

// Waits up to 20 s for the window to show the Balances page of 1991 of the figures.
testing::AssertionResult awaitPage(screen::Session& session, const screen::BookFigures& figures)
{
    const screen::Expected page = balancesPage(BalancesView{.file = recordsOf(figures, 1991)});
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!screen::looksLike(session.display(), session.grab(), page) &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return screen::looksLike(session.display(), session.settle(), page);
}

class FoldersTest : public ::testing::Test {
  protected:
    FoldersTest() : cache("hearthledger-cache"), work("hearthledger-folders")
    {
        ::setenv("XDG_CACHE_HOME", cache.root().c_str(), 1);
        screen::writeOdsBook(work.path("household.ods"), householdA());
        screen::writeOdsBook(work.path("b.ods"), householdB());
    }

    void start(const fs::path& dir, std::vector<std::string> arguments)
    {
        session = std::make_unique<screen::Session>(
            screen::SessionOptions().runningIn(dir).withArguments(std::move(arguments)));
        session->start();
    }

    hl::test::ScratchFolder cache, work;
    std::unique_ptr<screen::Session> session;
};

// The workbook's folder in the cache removed while it is shown; the next save makes it again.
TEST_F(FoldersTest, ACacheFolderRemovedIsShownAgainAfterTheNextSave)
{
    start(work.root(), {"household.ods"});
    ASSERT_TRUE(awaitPage(*session, householdA()));
    while (screen::importRunning(session->viewerPid())) session->settle();
    for (const auto& folder : fs::directory_iterator(cache.path("hearthledger")))
        fs::remove_all(folder.path());
    fs::copy_file(work.path("b.ods"), work.path(".household.ods~"));
    fs::rename(work.path(".household.ods~"), work.path("household.ods"));
    EXPECT_TRUE(awaitPage(*session, householdB()));
    EXPECT_EQ(screen::windowTitle(*session), usualTitle);
}

// A plain data folder removed while it is shown, and another import made into its path.
TEST_F(FoldersTest, AFolderRemovedAndImportedAgainIsShownAgain)
{
    const std::string dir = work.path("data");
    ASSERT_EQ(screen::runDataTool({"import", work.path("household.ods"), dir}).describe(),
              exitedWell);
    start(dir, {});
    ASSERT_TRUE(awaitPage(*session, householdA()));
    fs::remove_all(dir);
    ASSERT_EQ(screen::runDataTool({"import", work.path("b.ods"), dir}).describe(), exitedWell);
    EXPECT_TRUE(awaitPage(*session, householdB()));
}

} // namespace
