// The data tool as the viewer meets it on a user's machine: missing (neither beside the viewer
// nor on PATH), it is named in the title with where it was looked for, and said once on
// standard error however many saves come; one that leaves children behind and runs past the
// deadline is ended with every process of its group. Each test runs its own copy of the
// viewer, in a folder with what the test puts beside it.
#include "session.h"

#include "balances_page.h"
#include "live_books.h"
#include "live_checks.h"
#include "support/files.h"
#include "support/scratch.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {
namespace fs = std::filesystem;

// The title names the workbook followed before what the tool said.
const std::string titled = "Hearthledger by Quorvane \xE2\x80\x94 household.ods: ";

class DataToolTest : public ::testing::Test {
  protected:
    DataToolTest() : cache("hearthledger-cache"), work("hearthledger-tool")
    {
        ::setenv("XDG_CACHE_HOME", cache.root().c_str(), 1);
        fs::create_directory(work.path("bin"));
        fs::create_directory(work.path("empty"));
        fs::copy_file(HL_VIEWER, viewer());
        screen::writeOdsBook(work.path("household.ods"), screen::householdA());
        screen::writeOdsBook(work.path("b.ods"), screen::householdB());
    }

    std::string viewer() const { return work.path("bin") + "/hearthledger"; }

    screen::Session& start()
    {
        session = std::make_unique<screen::Session>(
            screen::SessionOptions()
                .runningIn(work.root())
                .runningCopy(viewer(), work.path("empty") + ":/usr/bin:/bin")
                .withArguments({"household.ods"}));
        session->start();
        return *session;
    }

    hl::test::ScratchFolder cache, work;
    std::unique_ptr<screen::Session> session;
};

TEST_F(DataToolTest, AMissingToolIsNamedWithWhereItWasLookedFor)
{
    start();
    const std::string said = "hearthledger-data: not found beside the viewer (in " +
                             work.path("bin") + "/) nor on PATH (" + work.path("empty") +
                             ":/usr/bin:/bin)";
    const auto named = [&](const std::string& t) { return t == titled + said; };
    EXPECT_EQ(screen::awaitTitle(*session, named), titled + said);
    for (int save = 0; save < 3; ++save) {
        fs::copy_file(work.path(save % 2 ? "household.ods" : "b.ods"), work.path(".save~"),
                      fs::copy_options::overwrite_existing);
        fs::rename(work.path(".save~"), work.path("household.ods"));
        session->settle();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(screen::windowTitle(*session), titled + said);
    EXPECT_EQ(session->viewerErrors(), said + "\n") << "said once, whatever the saves";
}

// Whether the process has ended: gone, or a zombie that nobody has reaped yet.
bool ended(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const std::size_t close = line.rfind(')');
    return close != line.npos && line.size() > close + 2 && line[close + 2] == 'Z';
}

// A data tool that starts a child of its own, which outlives it unless its group is ended, and
// then never ends: at the viewer's deadline of 30 s both are ended.
TEST_F(DataToolTest, AtTheDeadlineTheToolsWholeGroupIsEnded)
{
    const std::string left = work.path("left-behind");
    hl::test::writeFile(work.path("bin") + "/hearthledger-data",
                        "#!/bin/sh\nsleep 600 &\necho $! > '" + left + "'\nexec sleep 600\n");
    fs::permissions(work.path("bin") + "/hearthledger-data", fs::perms::owner_all);
    start();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(left) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string pidText;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pidText = hl::test::readFile(left);
    ASSERT_FALSE(pidText.empty());
    const pid_t grandchild = std::stoi(pidText);
    ASSERT_FALSE(ended(grandchild));

    const std::string said = titled + "hearthledger-data: ran past 30 s and was ended";
    EXPECT_EQ(screen::awaitTitle(
                  *session, [&](const std::string& t) { return t == said; }, 45),
              said);
    const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ended(grandchild) && std::chrono::steady_clock::now() < gone)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(ended(grandchild)) << "the tool's own child, left behind";
    if (!ended(grandchild)) ::kill(grandchild, SIGKILL);
    EXPECT_TRUE(session->viewerRunning());
}

} // namespace
