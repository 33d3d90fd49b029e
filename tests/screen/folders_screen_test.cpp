// The folders the viewer shows and writes, against what another process or another user does
// to them: a folder on screen removed and made again is shown again, by its path; a cache
// that another user made first (a link at its name, or a folder of theirs) is refused, and
// nothing of the user's reaches it; a source record in a folder that another user can write,
// or one that another user can write, is not followed. The two users are made by the test
// (useradd, as root; skipped otherwise): the attacker acts through runuser, the victim runs
// the viewer through setpriv, which becomes the victim and runs it in its own place.
#include "session.h"

#include "balances_page.h"
#include "live_books.h"
#include "live_checks.h"
#include "support/files.h"
#include "support/scratch.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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
    EXPECT_EQ(screen::windowTitle(*session), usualTitle + " \xE2\x80\x94 household.ods");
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

// A user made for the test, removed at its end.
class User {
  public:
    explicit User(const std::string& role) : name_("hl-" + role + "-" + std::to_string(::getpid()))
    {
        made_ = std::system(("useradd --no-create-home --shell /usr/sbin/nologin " + name_ +
                             " >/dev/null 2>&1")
                                .c_str()) == 0;
        if (const passwd* p = made_ ? ::getpwnam(name_.c_str()) : nullptr) {
            uid_ = p->pw_uid;
            gid_ = p->pw_gid;
        }
    }
    ~User()
    {
        if (made_) (void)std::system(("userdel " + name_ + " >/dev/null 2>&1").c_str());
    }
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    [[nodiscard]] bool made() const { return made_ && uid_ != 0; }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] uid_t uid() const { return uid_; }
    [[nodiscard]] gid_t gid() const { return gid_; }
    // Runs the shell command as this user; its exit status.
    int run(const std::string& command) const
    {
        return std::system(("runuser -u " + name_ + " -- /bin/sh -c '" + command + "'").c_str());
    }
    void own(const fs::path& path) const { ASSERT_EQ(::lchown(path.c_str(), uid_, gid_), 0); }

  private:
    std::string name_;
    bool made_ = false;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

class TwoUsersTest : public ::testing::Test {
  protected:
    TwoUsersTest() : place("hearthledger-users"), victim("victim"), attacker("attacker") {}

    void SetUp() override
    {
        if (::geteuid() != 0) GTEST_SKIP() << "two users are made with useradd, which needs root";
        if (!victim.made() || !attacker.made()) GTEST_SKIP() << "useradd could not make the users";
        fs::permissions(place.root(), fs::perms(01777)); // as /tmp: anyone makes a folder
        // The victim's own folder, which nobody else can enter, with the private workbook.
        fs::create_directory(home());
        screen::writeOdsBook(book(), householdA());
        fs::permissions(book(), fs::perms(0600));
        victim.own(book());
        victim.own(home());
        fs::permissions(home(), fs::perms(0700));
        // The viewer as the victim: setpriv becomes the victim and runs this build's viewer.
        hl::test::writeFile(place.path("as-victim"),
                            "#!/bin/sh\nexec setpriv --reuid=" + std::to_string(victim.uid()) +
                                " --regid=" + std::to_string(victim.gid()) + " --clear-groups -- " +
                                HL_VIEWER + " \"$@\"\n");
        fs::permissions(place.path("as-victim"), fs::perms(0755));
    }

    fs::path home() const { return place.path("victim"); }
    fs::path book() const { return home() / "household.ods"; }

    screen::Session& startAsVictim(const fs::path& dir, std::vector<std::string> arguments)
    {
        session = std::make_unique<screen::Session>(
            screen::SessionOptions()
                .runningIn(dir)
                .runningCopy(place.path("as-victim"), "/usr/bin:/bin")
                .withArguments(std::move(arguments)));
        session->start();
        return *session;
    }

    // Every entry below the folder, links not followed.
    static std::vector<std::string> entries(const fs::path& dir)
    {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            names.push_back(e.path().lexically_relative(dir).string());
        return names;
    }

    hl::test::ScratchFolder place;
    User victim, attacker;
    std::unique_ptr<screen::Session> session;
};

struct CacheCase {
    const char* name;
    std::string fault;
    // What the attacker makes first: the shared folder XDG_CACHE_HOME names holds it.
    std::string attack;
    bool victimOwnsHearthledger = false;
};

class CacheMadeFirst : public TwoUsersTest, public ::testing::WithParamInterface<CacheCase> {};

void PrintTo(const CacheCase& c, std::ostream* out) { *out << c.name; }

TEST_P(CacheMadeFirst, IsRefusedAndNothingReachesIt)
{
    const fs::path shared = place.path("shared"), loot = place.path("loot");
    ASSERT_EQ(attacker.run("umask 0; mkdir " + shared.string() + " " + loot.string() + " && cd " +
                           shared.string() + " && " + GetParam().attack),
              0);
    if (GetParam().victimOwnsHearthledger) victim.own(shared / "hearthledger");
    ::setenv("XDG_CACHE_HOME", shared.c_str(), 1);
    startAsVictim(home(), {book().string()});
    const std::string line = (shared / "hearthledger").string() + ": refused: " + GetParam().fault;
    const std::string title = usualTitle + " \xE2\x80\x94 " + line;
    EXPECT_EQ(screen::awaitTitle(*session, [&](const std::string& t) { return t == title; }),
              title);
    session->settle();
    EXPECT_FALSE(screen::importRunning(session->viewerPid()));
    EXPECT_EQ(entries(loot), std::vector<std::string>{}) << "the attacker's folder";
    EXPECT_EQ(session->viewerErrors(), "hearthledger: " + line + "\n");
    const std::vector<std::string> left = entries(shared);
    EXPECT_TRUE(left.empty() || left == std::vector<std::string>{"hearthledger"})
        << "nothing below the shared cache: " << ::testing::PrintToString(left);
}

INSTANTIATE_TEST_SUITE_P(
    Attacks, CacheMadeFirst,
    ::testing::Values(CacheCase{"LinkAtTheName", "a symbolic link", "ln -s ../loot hearthledger"},
                      CacheCase{"TheAttackersFolder", "owned by another user",
                                "mkdir hearthledger"},
                      CacheCase{"WritableByOthers", "writable by others than its owner",
                                "mkdir hearthledger", true}),
    screen::CaseName());

struct RecordCase {
    const char* name;
    bool attackerOwnsFolder; // else the victim's, the record then the victim's, mode 0666
};

class RecordPlanted : public TwoUsersTest, public ::testing::WithParamInterface<RecordCase> {};

void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }

// The record names the victim's private workbook as changed since its import: a viewer that
// followed it would import the workbook into the folder, where the attacker reads it.
TEST_P(RecordPlanted, IsNotFollowed)
{
    const fs::path data = place.path("data"), record = data / ".hearthledger-source";
    const std::string text = book().string() + "\nmodified 1 size 1\n";
    if (GetParam().attackerOwnsFolder) {
        ASSERT_EQ(attacker.run("umask 0; mkdir " + data.string()), 0);
        ASSERT_EQ(attacker.run("printf \"" + book().string() + "\\nmodified 1 size 1\\n\" > " +
                               record.string()),
                  0);
    } else {
        fs::create_directory(data);
        fs::permissions(data, fs::perms(0755));
        hl::test::writeFile(record, "");
        fs::permissions(record, fs::perms(0666));
        victim.own(data);
        victim.own(record);
        ASSERT_EQ(attacker.run("printf \"" + book().string() + "\\nmodified 1 size 1\\n\" > " +
                               record.string()),
                  0);
    }
    ASSERT_EQ(hl::test::readFile(record), text);
    startAsVictim(data, {});
    for (int pass = 0; pass < 10; ++pass) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(screen::importRunning(session->viewerPid())) << "pass " << pass;
    }
    session->settle();
    EXPECT_EQ(entries(data), std::vector<std::string>{".hearthledger-source"})
        << "nothing imported";
    EXPECT_EQ(screen::windowTitle(*session),
              usualTitle + " \xE2\x80\x94 drop a workbook here, or start one from the menu: "
                           "New household workbook")
        << "nothing to show";
    EXPECT_EQ(session->viewerErrors(), "");
}

INSTANTIATE_TEST_SUITE_P(Records, RecordPlanted,
                         ::testing::Values(RecordCase{"InTheAttackersFolder", true},
                                           RecordCase{"WritableByTheAttacker", false}),
                         screen::CaseName());

} // namespace
