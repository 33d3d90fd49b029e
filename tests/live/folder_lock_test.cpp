// The data folder's set lock, shared by pages, against the data tool's exclusive one: a
// process holding it as the tool does, and the real tool, which waits for a page to be read
// before its renames and is never refused for it.
#include "live.h"
#include "support/files.h"
#include "support/scratch.h"

#include "live/folder_lock.h"
#include "live/import_child.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace {

using hl::live::FolderLock;
using hl::live::LockAttempt;

std::string setLockOf(const std::string& dir) { return dir + "/.hearthledger-set.lock"; }

TEST(FolderLock, SharedWithOtherReaders)
{
    hl::test::ScratchFolder folder;
    const std::string dir = folder.path("");
    ASSERT_TRUE(hl::live::makeSetLock(dir.c_str()));
    ASSERT_TRUE(hl::live::makeSetLock(dir.c_str())) << "made once, found the second time";
    FolderLock first, second;
    ASSERT_EQ(hl::live::tryLockShared(dir.c_str(), first), LockAttempt::held);
    EXPECT_GE(first.fd, 0);
    EXPECT_EQ(hl::live::tryLockShared(dir.c_str(), second), LockAttempt::held);
    hl::live::unlock(first);
    hl::live::unlock(second);
    EXPECT_EQ(first.fd, -1);
    hl::live::unlock(first); // nothing held: nothing done
    EXPECT_EQ(hl::test::readFile(setLockOf(folder.path(""))), "") << "the lock file stays empty";
}

TEST(FolderLock, BusyWhileAnotherProcessHoldsItExclusively)
{
    hl::test::ScratchFolder folder;
    const std::string dir = folder.path("");
    ASSERT_TRUE(hl::live::makeSetLock(dir.c_str()));
    FolderLock lock;
    {
        livetest::ExclusiveHolder holder(setLockOf(dir));
        EXPECT_EQ(hl::live::tryLockShared(dir.c_str(), lock), LockAttempt::busy);
        EXPECT_EQ(lock.fd, -1);
    }
    EXPECT_EQ(hl::live::tryLockShared(dir.c_str(), lock), LockAttempt::held)
        << "the holder is gone";
    hl::live::unlock(lock);
    {
        livetest::ExclusiveHolder tool(dir); // a data tool's run holds the folder itself
        EXPECT_EQ(hl::live::tryLockShared(dir.c_str(), lock), LockAttempt::held)
            << "a run of the tool that is not renaming keeps no page from being drawn";
        hl::live::unlock(lock);
    }
}

TEST(FolderLock, TheToolWaitsForAPageToBeReadBeforeItsRenames)
{
    // While a page holds the set lock, an import reads its sources and writes its
    // temporaries and journal, then waits: nothing of the new set is in place until the page
    // lets go. The tool is not refused.
    hl::test::ScratchFolder folder;
    const std::string dir = folder.path("data");
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    ASSERT_TRUE(hl::live::makeSetLock(dir.c_str()));
    FolderLock lock;
    ASSERT_EQ(hl::live::tryLockShared(dir.c_str(), lock), LockAttempt::held);
    hl::live::ImportChild child;
    hl::live::startChild(child, {HL_DATA_TOOL, "import", std::string(HL_SAMPLE), dir});
    const std::string journal = dir + "/.hearthledger-data.journal";
    EXPECT_TRUE(livetest::within(20'000, [&] { return std::filesystem::exists(journal); }))
        << "the import came as far as its renames";
    EXPECT_EQ(hl::live::pollImport(child), hl::live::ImportState::running) << child.errors;
    EXPECT_FALSE(std::filesystem::exists(dir + "/inc_me.dat")) << "no file renamed under a page";
    hl::live::unlock(lock);
    EXPECT_TRUE(livetest::within(
        20'000, [&] { return hl::live::pollImport(child) != hl::live::ImportState::running; }));
    EXPECT_EQ(child.state, hl::live::ImportState::succeeded) << child.errors;
    EXPECT_TRUE(std::filesystem::exists(dir + "/inc_me.dat"));
    EXPECT_FALSE(std::filesystem::exists(journal));
    hl::live::endImport(child);
}

TEST(FolderLock, FailsWhereThereIsNoSetLock)
{
    hl::test::ScratchFolder folder;
    FolderLock lock;
    EXPECT_EQ(hl::live::tryLockShared(folder.path("missing").c_str(), lock), LockAttempt::failed);
    EXPECT_EQ(errno, ENOENT);
    hl::test::writeFile(folder.path("file"), "");
    EXPECT_EQ(hl::live::tryLockShared(folder.path("file").c_str(), lock), LockAttempt::failed);
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_EQ(hl::live::tryLockShared(folder.path("").c_str(), lock), LockAttempt::failed)
        << "a folder no import has written into";
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(lock.fd, -1);
    EXPECT_FALSE(hl::live::makeSetLock(folder.path("missing").c_str()));
}

// Only the user can open the set lock the viewer makes, and so only the user can hold it.
TEST(FolderLock, TheSetLockMadeIsTheUsersAlone)
{
    hl::test::ScratchFolder folder;
    const mode_t mask = ::umask(0);
    const bool made = hl::live::makeSetLock(folder.path("").c_str());
    ::umask(mask);
    ASSERT_TRUE(made);
    struct stat st {};
    ASSERT_EQ(::stat(folder.path(".hearthledger-set.lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

} // namespace
