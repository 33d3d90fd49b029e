// The change notices: saves by rename and in place, writes of other files, a burst of saves,
// and a real import into a watched data folder.
#include "live.h"
#include "support/files.h"
#include "support/scratch.h"
#include "support/workbooks.h"

#include "data/source_record.h"
#include "live/watcher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using hl::live::Changes;
using hl::live::Watcher;

// Writes bytes as the file at path with the calls a program makes, closing it or not.
void writeInPlace(const std::string& path, const std::string& bytes, bool close = true,
                  int* kept = nullptr)
{
    // Opening with O_TRUNC empties the file but keeps it the same file, so its hard links see the
    // new bytes too. With close false, kept must be given: it takes the open descriptor, which the
    // caller then has to close.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    if (close)
        ::close(fd);
    else
        *kept = fd;
}

// A spreadsheet's save: a temporary in the workbook's folder, renamed over the workbook.
void saveByRename(const std::string& folder, const std::string& book, const std::string& bytes)
{
    // In the workbook's own folder, because a rename does not cross file systems, and so that the
    // watch on that folder meets the temporary as well.
    const std::string temporary = folder + "/lu12345.tmp";
    writeInPlace(temporary, bytes);
    ASSERT_EQ(::rename(temporary.c_str(), book.c_str()), 0);
}

// Watches a workbook in a folder of its own. The file is written before the watcher is opened, so
// a test starts with no notice waiting.
class WatchSource : public ::testing::Test {
  protected:
    void SetUp() override
    {
        dir = folder.path("books");
        ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
        book = dir + "/household.ods";
        hl::test::writeFile(book, "first");
        ASSERT_TRUE(hl::live::openWatcher(watcher));
        ASSERT_TRUE(hl::live::watchSource(watcher, book));
    }
    void TearDown() override { hl::live::closeWatcher(watcher); }

    // One pass's poll: whether it said that the workbook changed, and never the folder.
    bool sourceChanged()
    {
        // Each call takes the waiting notices, so two calls in a row tell whether the first left
        // anything over. No data folder is watched here, so a folder change would be a notice
        // given to the wrong side.
        Changes c = hl::live::pollChanges(watcher);
        EXPECT_FALSE(c.folder);
        return c.source;
    }

    hl::test::ScratchFolder folder;
    std::string dir, book;
    Watcher watcher;
};

TEST_F(WatchSource, NothingBeforeASave)
{
    EXPECT_FALSE(sourceChanged());
    EXPECT_FALSE(sourceChanged());
    EXPECT_EQ(hl::test::readFile(book), "first");
    EXPECT_FALSE(sourceChanged()) << "a reading of the workbook (the import's) is no change";
}

TEST_F(WatchSource, SaveByRenameIsOneChange)
{
    saveByRename(dir, book, "second");
    EXPECT_TRUE(sourceChanged());
    EXPECT_FALSE(sourceChanged()) << "the notices of one save make one change";
    // The first save put a new file at the path. The second makes sure that saves go on being seen
    // after the watched file was replaced.
    saveByRename(dir, book, "third");
    EXPECT_TRUE(sourceChanged()) << "the second save, after the watch moved to the new file";
    EXPECT_FALSE(sourceChanged());
}

TEST_F(WatchSource, SaveInPlaceIsOneChange)
{
    writeInPlace(book, "rewritten in place");
    EXPECT_TRUE(sourceChanged());
    EXPECT_FALSE(sourceChanged());
}

TEST_F(WatchSource, BurstOfSavesIsOneChange)
{
    // Ten saves, five of each kind, before a single poll: they are joined into one change, so a
    // burst would start one import and not ten.
    for (int i = 0; i < 5; ++i) {
        saveByRename(dir, book, "save " + std::to_string(i));
        writeInPlace(book, "again " + std::to_string(i));
    }
    EXPECT_TRUE(sourceChanged());
    EXPECT_FALSE(sourceChanged());
}

// A writer that keeps the file open, pausing between its writes (as a spreadsheet library
// writes a large workbook): no pass counts the change while it holds the file, its close does.
TEST_F(WatchSource, WriteWithoutCloseCountsAtTheClose)
{
    int fd = -1;
    writeInPlace(book, "still open", false, &fd);
    EXPECT_FALSE(sourceChanged()) << "the write may go on";
    ASSERT_EQ(::write(fd, "more", 4), 4);
    EXPECT_FALSE(sourceChanged()) << "it went on";
    EXPECT_FALSE(sourceChanged()) << "a quiet pass, with the writer still holding the file";
    EXPECT_FALSE(sourceChanged());
    ::close(fd);
    EXPECT_TRUE(sourceChanged()) << "the close";
    EXPECT_FALSE(sourceChanged());
}

// A file put under the name with no writer and no close (a hard link made there): the change
// counts a quiet pass later.
TEST_F(WatchSource, ANewFileWithNoWriterCountsAQuietPassLater)
{
    const std::string other = folder.path("other.ods");
    hl::test::writeFile(other, "linked in");
    ASSERT_EQ(::unlink(book.c_str()), 0);
    EXPECT_FALSE(sourceChanged());
    ASSERT_EQ(::link(other.c_str(), book.c_str()), 0);
    EXPECT_FALSE(sourceChanged()) << "a writer may come";
    EXPECT_TRUE(sourceChanged()) << "a quiet pass, and no writer";
    EXPECT_FALSE(sourceChanged());
}

// The workbook's own watch sees a write through another name of the file (a hard link in
// another folder), which the folder's watch does not, and it moves to the file renamed in.
TEST_F(WatchSource, FollowsTheFileThroughARename)
{
    const std::string other = folder.path("elsewhere");
    ASSERT_EQ(::mkdir(other.c_str(), 0755), 0);
    saveByRename(dir, book, "renamed in");
    EXPECT_TRUE(sourceChanged());
    // Made after the rename, so the link names the file that was renamed in and not the first one.
    // A watch still on the first file would miss the write below.
    ASSERT_EQ(::link(book.c_str(), (other + "/link.ods").c_str()), 0);
    writeInPlace(other + "/link.ods", "through the link");
    EXPECT_TRUE(sourceChanged()) << "the watch stayed on the file renamed away";
}

TEST_F(WatchSource, OtherFilesAreNoChange)
{
    // The names come close on purpose: another workbook, a lock file that contains the workbook's
    // name and a backup that begins with it. One poll after all of them is enough, since any one
    // taken for the workbook would make it true.
    writeInPlace(dir + "/other.ods", "another workbook");
    saveByRename(dir, dir + "/other.ods", "saved by rename");
    writeInPlace(dir + "/.~lock.household.ods#", "LibreOffice's lock file");
    ::unlink((dir + "/.~lock.household.ods#").c_str());
    writeInPlace(dir + "/household.ods.bak", "a backup");
    EXPECT_FALSE(sourceChanged());
}

TEST_F(WatchSource, GoneAndBack)
{
    ASSERT_EQ(::unlink(book.c_str()), 0);
    EXPECT_FALSE(sourceChanged()) << "a workbook removed is nothing to import";
    // The watch on the folder has to bring this notice, as the workbook's own file is gone. The
    // write in place after it then shows that the new file is followed.
    saveByRename(dir, book, "back");
    EXPECT_TRUE(sourceChanged());
    writeInPlace(book, "and written");
    EXPECT_TRUE(sourceChanged());
}

TEST_F(WatchSource, RenamedAwayIsNoLongerWatched)
{
    const std::string away = dir + "/household-old.ods";
    // Stays in the watched folder under another name, so both the rename and the later write
    // happen where the watcher looks, and only the path tells them apart from a save.
    ASSERT_EQ(::rename(book.c_str(), away.c_str()), 0);
    EXPECT_FALSE(sourceChanged());
    writeInPlace(away, "the old file written");
    EXPECT_FALSE(sourceChanged()) << "a file no longer at the workbook's path";
}

TEST_F(WatchSource, StopsWatching)
{
    // Ends the watch on the workbook but not the watcher, which TearDown closes.
    hl::live::stopWatchingSource(watcher);
    saveByRename(dir, book, "unwatched");
    writeInPlace(book, "unwatched");
    EXPECT_FALSE(sourceChanged());
}

TEST_F(WatchSource, TheLoopCanPollTheDescriptor)
{
    pollfd p{watcher.fd, POLLIN, 0};
    // A timeout of 0 asks for the state now. The descriptor stays readable until its notices are
    // read, so one left behind would keep a waiting loop awake.
    EXPECT_EQ(::poll(&p, 1, 0), 0);
    writeInPlace(book, "saved");
    EXPECT_EQ(::poll(&p, 1, 0), 1);
    EXPECT_TRUE(sourceChanged());
    EXPECT_EQ(::poll(&p, 1, 0), 0) << "every notice was read";
}

// The same arrangement for the data folder, with no workbook watched, so here it is a source
// change that would be wrong. The folder has to exist before it can be watched.
class WatchDataFolder : public ::testing::Test {
  protected:
    void SetUp() override
    {
        dir = folder.path("data");
        ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
        ASSERT_TRUE(hl::live::openWatcher(watcher));
        ASSERT_TRUE(hl::live::watchDataFolder(watcher, dir));
    }
    void TearDown() override { hl::live::closeWatcher(watcher); }

    bool folderChanged()
    {
        Changes c = hl::live::pollChanges(watcher);
        EXPECT_FALSE(c.source);
        return c.folder;
    }

    hl::test::ScratchFolder folder;
    std::string dir;
    Watcher watcher;
};

TEST_F(WatchDataFolder, ImportIsOneChange)
{
    EXPECT_FALSE(folderChanged());
    ASSERT_EQ(livetest::runDataTool({"import", std::string(HL_SAMPLE) + "/household.ods", dir}), 0);
    EXPECT_TRUE(folderChanged());
    EXPECT_FALSE(folderChanged());
    ASSERT_EQ(livetest::runDataTool({"import", HL_SAMPLE, dir}), 0);
    EXPECT_TRUE(folderChanged()) << "an import of the CSV sources";
}

TEST_F(WatchDataFolder, RefusedImportAndCheckAreNoChange)
{
    ASSERT_EQ(livetest::runDataTool({"import", std::string(HL_WORKBOOKS) + "/error.ods", dir}), 2);
    EXPECT_FALSE(folderChanged());
    ASSERT_EQ(livetest::runDataTool({"import", HL_SAMPLE, dir}), 0);
    EXPECT_TRUE(folderChanged());
    livetest::runDataTool({"check", dir});
    EXPECT_FALSE(folderChanged()) << "check changes nothing";
}

TEST_F(WatchDataFolder, SourceRecordPutInPlaceIsAChange)
{
    hl::SourceRecord r;
    const std::string book = std::string(HL_SAMPLE) + "/household.ods";
    ASSERT_TRUE(hl::describeSource(book.c_str(), r));
    ASSERT_TRUE(hl::writeSourceRecord(dir.c_str(), r));
    EXPECT_TRUE(folderChanged());
    // The record arrives as a temporary and a rename, and the two steps must not count as two
    // changes.
    EXPECT_FALSE(folderChanged());
}

// What the viewer does with each notice of the folder: a set put in place is drawn again; the
// source record, which an import puts in place (or removes) after its set, is only read again.
TEST_F(WatchDataFolder, OnlyASetIsDrawnAgain)
{
    const std::string workbook = std::string(HL_SAMPLE) + "/household.ods";
    hl::SourceRecord r;
    ASSERT_TRUE(hl::describeSource(workbook.c_str(), r));
    struct Case {
        const char* what;
        std::function<void()> act;
        bool folder, set;
    };
    const Case cases[] = {
        {"a source record put in place",
         [&] { ASSERT_TRUE(hl::writeSourceRecord(dir.c_str(), r)); }, true, false},
        {"the source record removed",
         [&] { ASSERT_EQ(::unlink((dir + "/" + std::string(hl::sourceRecordName)).c_str()), 0); },
         true, false},
        {"an import of the workbook",
         [&] {
             ASSERT_EQ(livetest::runDataTool({"import", workbook, dir}), 0);
         },
         true, true},
        {"an import of the CSV sources, which removes the record",
         [&] {
             ASSERT_EQ(livetest::runDataTool({"import", HL_SAMPLE, dir}), 0);
         },
         true, true},
    };
    for (const Case& c : cases) {
        c.act();
        const Changes changes = hl::live::pollChanges(watcher);
        EXPECT_EQ(changes.folder, c.folder) << c.what;
        EXPECT_EQ(changes.set, c.set) << c.what;
        EXPECT_FALSE(changes.source) << c.what;
    }
    const Changes after = hl::live::pollChanges(watcher);
    EXPECT_FALSE(after.folder || after.set) << "each notice was taken once";
}

TEST_F(WatchDataFolder, OtherFilesAreNoChange)
{
    writeInPlace(dir + "/notes.txt", "a note");
    // Even a file arriving under the name of a series is passed over: the tool puts several of
    // them in place, and drawing at the first would mix old and new figures.
    ASSERT_EQ(::rename((dir + "/notes.txt").c_str(), (dir + "/inc_me.dat").c_str()), 0);
    ::unlink((dir + "/inc_me.dat").c_str());
    EXPECT_FALSE(folderChanged()) << "only the end of a set of files is a change";
}

TEST(Watcher, WatchesTheSourceAndTheFolderAtOnce)
{
    hl::test::ScratchFolder folder;
    const std::string dir = folder.path("data"), book = folder.path("book.ods");
    hl::test::writeFile(book, "x");
    Watcher watcher;
    ASSERT_TRUE(hl::live::openWatcher(watcher));
    ASSERT_TRUE(hl::live::watchSource(watcher, book));
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    ASSERT_TRUE(hl::live::watchDataFolder(watcher, dir));
    writeInPlace(book, "saved");
    ASSERT_EQ(livetest::runDataTool({"import", HL_SAMPLE, dir}), 0);
    Changes c = hl::live::pollChanges(watcher);
    EXPECT_TRUE(c.source);
    EXPECT_TRUE(c.folder);
    EXPECT_FALSE(hl::live::watchSource(watcher, folder.path("nope/book.ods")))
        << "a workbook in a missing folder";
    hl::live::closeWatcher(watcher);
    EXPECT_EQ(watcher.fd, -1);
}

} // namespace
