// The data folder's shared lock against the data tool's exclusive one: a process holding it
// as the tool does, and the real tool refused while a page reads.
#include "live.h"
#include "make_zip.h"

#include "live/folder_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

using hl::live::FolderLock;
using hl::live::LockAttempt;

TEST(FolderLock, SharedWithOtherReaders)
{
    wbtest::Folder folder;
    FolderLock first, second;
    ASSERT_EQ(hl::live::tryLockShared(folder.path("").c_str(), first), LockAttempt::held);
    EXPECT_GE(first.fd, 0);
    EXPECT_EQ(hl::live::tryLockShared(folder.path("").c_str(), second), LockAttempt::held);
    hl::live::unlock(first);
    hl::live::unlock(second);
    EXPECT_EQ(first.fd, -1);
    hl::live::unlock(first); // nothing held: nothing done
}

TEST(FolderLock, BusyWhileAnotherProcessHoldsItExclusively)
{
    wbtest::Folder folder;
    const std::string dir = folder.path("");
    FolderLock lock;
    {
        livetest::ExclusiveHolder holder(dir);
        EXPECT_EQ(hl::live::tryLockShared(dir.c_str(), lock), LockAttempt::busy);
        EXPECT_EQ(lock.fd, -1);
    }
    EXPECT_EQ(hl::live::tryLockShared(dir.c_str(), lock), LockAttempt::held)
        << "the holder is gone";
    hl::live::unlock(lock);
}

TEST(FolderLock, TheToolIsRefusedWhileAPageReads)
{
    // The data tool takes the lock exclusively without waiting: while a page holds it
    // shared, the tool says that the folder is in use and changes nothing.
    wbtest::Folder folder;
    const std::string dir = folder.path("data");
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    FolderLock lock;
    ASSERT_EQ(hl::live::tryLockShared(dir.c_str(), lock), LockAttempt::held);
    std::string errors;
    EXPECT_EQ(livetest::runDataTool("import " + std::string(HL_SAMPLE) + " " + dir, &errors), 2);
    EXPECT_NE(errors.find("in use by another hearthledger-data command"), std::string::npos)
        << errors;
    hl::live::unlock(lock);
    EXPECT_EQ(livetest::runDataTool("import " + std::string(HL_SAMPLE) + " " + dir), 0);
}

TEST(FolderLock, FailsOnWhatIsNoFolder)
{
    wbtest::Folder folder;
    FolderLock lock;
    EXPECT_EQ(hl::live::tryLockShared(folder.path("missing").c_str(), lock), LockAttempt::failed);
    EXPECT_EQ(errno, ENOENT);
    livetest::writeFile(folder.path("file"), "");
    EXPECT_EQ(hl::live::tryLockShared(folder.path("file").c_str(), lock), LockAttempt::failed);
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_EQ(lock.fd, -1);
}

} // namespace
