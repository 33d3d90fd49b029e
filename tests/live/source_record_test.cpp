// The source record: its two lines, its round trip through a folder, and the files under its
// name that are no record.
#include "live.h"
#include "support/files.h"
#include "support/scratch.h"
#include "support/workbooks.h"

#include "data/source_record.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using hl::SourceRead;
using hl::SourceRecord;

SourceRecord recordOf(const std::string& path, std::int64_t modified, std::int64_t size)
{
    SourceRecord r;
    path.copy(r.path.data(), path.size());
    r.pathLength = path.size();
    r.modifiedNs = modified;
    r.size = size;
    return r;
}

std::string formatted(const SourceRecord& r)
{
    char out[hl::sourceRecordLimit];
    return {out, hl::formatSourceRecord(r, out)};
}

TEST(SourceRecord, IsTheTwoLines)
{
    EXPECT_EQ(formatted(recordOf("/home/ann/household.ods", 1735123456123456789, 91234)),
              "/home/ann/household.ods\nmodified 1735123456123456789 size 91234\n");
    EXPECT_EQ(formatted(recordOf("/b", 0, 0)), "/b\nmodified 0 size 0\n");
}

TEST(SourceRecord, RefusesAPathItCannotHold)
{
    const std::string tooLong = "/" + std::string(hl::sourcePathCapacity - 1, 'a');
    for (const std::string& path :
         {std::string("relative/book.ods"), std::string(), std::string("/two\nlines.ods"),
          std::string("/nul\0.ods", 9), tooLong})
        EXPECT_EQ(formatted(recordOf(path, 1, 1)), "") << path;
    EXPECT_EQ(formatted(recordOf("/b.ods", -1, 1)), "");
    EXPECT_EQ(formatted(recordOf("/b.ods", 1, -1)), "");
    char small[10];
    EXPECT_EQ(hl::formatSourceRecord(recordOf("/b.ods", 1, 1), small), 0u);
}

TEST(SourceRecord, ParsesWhatItFormats)
{
    SourceRecord r;
    ASSERT_TRUE(hl::parseSourceRecord("/a b/c.xlsx\nmodified 9223372036854775807 size 12\n", r));
    EXPECT_EQ(r.workbook(), "/a b/c.xlsx");
    EXPECT_EQ(r.modifiedNs, 9223372036854775807);
    EXPECT_EQ(r.size, 12);
    EXPECT_EQ(r.path[r.pathLength], '\0');
}

TEST(SourceRecord, RefusesATextNotWrittenSo)
{
    for (const char* text : {
             "",
             "/a.ods\n",
             "/a.ods\nmodified 1 size 2",     // no '\n' at the end
             "/a.ods\nmodified 1 size 2\n\n", // a third line
             "/a.ods\nmodified 1 size 2\nmore\n",
             "a.ods\nmodified 1 size 2\n", // not absolute
             "\nmodified 1 size 2\n",      // no path
             "/a.ods\nmodified  1 size 2\n",
             "/a.ods\nmodified 1 size 2 \n",
             "/a.ods\nmodified -1 size 2\n",
             "/a.ods\nmodified +1 size 2\n",
             "/a.ods\nmodified 01 size 2\n",
             "/a.ods\nmodified 1 size\n",
             "/a.ods\nmodified x size 2\n",
             "/a.ods\nmodified 9223372036854775808 size 2\n", // past int64
             "/a.ods\nsize 2 modified 1\n",
             "/a.ods\r\nmodified 1 size 2\r\n",
         }) {
        SourceRecord r = recordOf("/kept", 7, 8);
        EXPECT_FALSE(hl::parseSourceRecord(text, r)) << text;
        EXPECT_EQ(r.workbook(), "/kept") << "a refused text changed the record: " << text;
    }
}

TEST(SourceRecordFile, RoundTripsThroughTheFolder)
{
    hl::test::ScratchFolder folder;
    const std::string dir = folder.path("data");
    ASSERT_EQ(::mkdir(dir.c_str(), 0777), 0);
    const std::string book = folder.path("household.ods");
    hl::test::writeFile(book, "twelve bytes");
    SourceRecord written;
    ASSERT_TRUE(hl::describeSource(book.c_str(), written));
    struct stat st {};
    ASSERT_EQ(::stat(book.c_str(), &st), 0);
    EXPECT_EQ(written.modifiedNs, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec);
    EXPECT_EQ(written.size, 12);
    ASSERT_TRUE(hl::writeSourceRecord(dir.c_str(), written));
    EXPECT_EQ(hl::test::readFile(dir + "/.hearthledger-source"),
              book + "\nmodified " + std::to_string(written.modifiedNs) + " size 12\n");
    EXPECT_NE(::access((dir + "/.hearthledger-source.tmp").c_str(), F_OK), 0)
        << "the temporary was left";

    SourceRecord read;
    ASSERT_EQ(hl::readSourceRecord(dir.c_str(), read), SourceRead::read);
    EXPECT_EQ(read.workbook(), book);
    EXPECT_EQ(read.modifiedNs, written.modifiedNs);
    EXPECT_EQ(read.size, 12);
    EXPECT_EQ(hl::sourceNow(read), hl::SourceNow::same);

    hl::test::writeFile(book, "thirteen byte");
    EXPECT_EQ(hl::sourceNow(read), hl::SourceNow::changed) << "a new size";
    ASSERT_EQ(::unlink(book.c_str()), 0);
    EXPECT_EQ(hl::sourceNow(read), hl::SourceNow::missing);
}

TEST(SourceRecordFile, ChangedTimeAloneIsAChange)
{
    hl::test::ScratchFolder folder;
    const std::string book = folder.path("b.ods");
    hl::test::writeFile(book, "same");
    SourceRecord r;
    ASSERT_TRUE(hl::describeSource(book.c_str(), r));
    timespec times[2] = {{0, UTIME_OMIT}, {1000, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, book.c_str(), times, 0), 0);
    EXPECT_EQ(hl::sourceNow(r), hl::SourceNow::changed);
}

TEST(SourceRecordFile, WritesOverARecordAndALeftTemporary)
{
    hl::test::ScratchFolder folder;
    const std::string dir = folder.path("");
    hl::test::writeFile(dir + ".hearthledger-source.tmp", "left by a killed writer, longer");
    hl::test::writeFile(dir + ".hearthledger-source", "old\n");
    ASSERT_TRUE(hl::writeSourceRecord(dir.c_str(), recordOf("/new.xlsx", 5, 6)));
    EXPECT_EQ(hl::test::readFile(dir + ".hearthledger-source"), "/new.xlsx\nmodified 5 size 6\n");
    EXPECT_NE(::access((dir + ".hearthledger-source.tmp").c_str(), F_OK), 0);
}

TEST(SourceRecordFile, WriteFailsInAMissingFolder)
{
    hl::test::ScratchFolder folder;
    errno = 0;
    EXPECT_FALSE(hl::writeSourceRecord(folder.path("none").c_str(), recordOf("/a.ods", 1, 1)));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(hl::writeSourceRecord(folder.path("").c_str(), recordOf("a.ods", 1, 1)));
    EXPECT_EQ(errno, EINVAL);
}

// What lies under the record's name decides the reading, and nothing there blocks it.
TEST(SourceRecordFile, RefusesWhatIsNoRecord)
{
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        SourceRead expected;
    };
    const Case cases[] = {
        {"nothing", [](const std::string&) {}, SourceRead::missing},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         SourceRead::notRegular},
        {"a folder", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); },
         SourceRead::notRegular},
        {"a link to a record",
         [](const std::string& p) {
             hl::test::writeFile(p + ".real", "/a.ods\nmodified 1 size 2\n");
             ASSERT_EQ(::symlink((p + ".real").c_str(), p.c_str()), 0);
         },
         SourceRead::notRegular},
        {"a file one byte too long",
         [](const std::string& p) {
             hl::test::writeFile(p, "/" + std::string(hl::sourceRecordLimit, 'a'));
         },
         SourceRead::tooLong},
        {"a file of the limit, no record",
         [](const std::string& p) {
             hl::test::writeFile(p, "/" + std::string(hl::sourceRecordLimit - 1, 'a'));
         },
         SourceRead::malformed},
        {"garbage", [](const std::string& p) { hl::test::writeFile(p, "\x01\x02PK\n\xff"); },
         SourceRead::malformed},
        {"an empty file", [](const std::string& p) { hl::test::writeFile(p, ""); },
         SourceRead::malformed},
    };
    for (const Case& c : cases) {
        hl::test::ScratchFolder folder;
        c.make(folder.path(".hearthledger-source"));
        SourceRecord r;
        EXPECT_EQ(hl::readSourceRecord(folder.path("").c_str(), r), c.expected) << c.what;
    }
    SourceRecord r;
    EXPECT_EQ(hl::readSourceRecord("/nonexistent-folder-of-hearthledger", r), SourceRead::missing);
}

// The viewer follows a record only where no one else could have written it: the folder and the
// record owned by the user and writable by no one else. (Another owner is the screen test's,
// with two users.)
TEST(SourceRecordFile, IsFollowedOnlyWhereItIsTheUsersAlone)
{
    hl::test::ScratchFolder folder;
    const std::string dir = folder.path("data");
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    SourceRecord written;
    hl::test::writeFile(folder.path("household.ods"), "x");
    ASSERT_TRUE(hl::describeSource(folder.path("household.ods").c_str(), written));
    ASSERT_TRUE(hl::writeSourceRecord(dir.c_str(), written));
    const std::string record = dir + "/.hearthledger-source";
    struct Case {
        mode_t folderMode, recordMode;
        SourceRead expected;
    };
    for (const Case& c :
         {Case{0700, 0600, SourceRead::read}, Case{0755, 0644, SourceRead::read},
          Case{0770, 0600, SourceRead::notPrivate}, Case{0757, 0600, SourceRead::notPrivate},
          Case{01777, 0600, SourceRead::notPrivate}, Case{0700, 0660, SourceRead::notPrivate},
          Case{0700, 0602, SourceRead::notPrivate}}) {
        ASSERT_EQ(::chmod(dir.c_str(), c.folderMode), 0);
        ASSERT_EQ(::chmod(record.c_str(), c.recordMode), 0);
        SourceRecord read;
        EXPECT_EQ(hl::readPrivateSourceRecord(dir.c_str(), read), c.expected)
            << std::oct << c.folderMode << " " << c.recordMode;
        EXPECT_EQ(hl::readSourceRecord(dir.c_str(), read), SourceRead::read)
            << "the data tool's check still reads it";
    }
}

} // namespace
