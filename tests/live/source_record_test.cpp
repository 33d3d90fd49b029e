// The source record: its two lines and the lines after them (the file the workbook was, the
// boot of an import that did not reach the disk), its round trip through a folder, and the
// files under its name that are no record.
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

// Sets the fields straight, with no check, so that a test can hand the formatter a record it has
// to refuse, such as one with a relative path. The copy has no bound of its own: the path must fit
// in r.path.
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
    // The formatter returns how many bytes it wrote, and the string is built from that count, so
    // the buffer needs neither clearing nor a terminator. A refused record returns 0 and becomes
    // the empty string the tests compare with.
    char out[hl::sourceRecordLimit];
    return {out, hl::formatSourceRecord(r, out)};
}

TEST(SourceRecord, IsTheTwoLines)
{
    // The time is one count of nanoseconds: 1735123456 seconds and 123456789 nanoseconds are
    // written as 1735123456123456789.
    EXPECT_EQ(formatted(recordOf("/home/ann/household.ods", 1735123456123456789, 91234)),
              "/home/ann/household.ods\nmodified 1735123456123456789 size 91234\n");
    // A time and a size of 0 are valid values and are written as a plain 0, not left out.
    EXPECT_EQ(formatted(recordOf("/b", 0, 0)), "/b\nmodified 0 size 0\n");
}

// The file and the boot each on a line after the two, as the tool writes them; a record of
// an older import has neither.
TEST(SourceRecord, SaysTheFileAndTheBootOnLinesOfTheirOwn)
{
    SourceRecord r = recordOf("/h.ods", 5, 6);
    r.identified = true;
    // The largest unsigned 64-bit value. Handled as a signed number anywhere on the way, it would
    // come out as -1 or be refused.
    r.device = 18446744073709551615u;
    r.inode = 42;
    EXPECT_EQ(formatted(r),
              "/h.ods\nmodified 5 size 6\nfile device 18446744073709551615 inode 42\n");
    const std::string boot = "9f0c36a2-4d1e-4b57-a0e4-2f7d1c3b8e60";
    boot.copy(r.boot.data(), boot.size());
    r.bootLength = boot.size();
    const std::string text = formatted(r);
    EXPECT_EQ(text, "/h.ods\nmodified 5 size 6\nfile device 18446744073709551615 inode "
                    "42\nboot " +
                        boot + "\n");
    // The id is cut to its first three characters and the second replaced, which makes "9X0". The
    // whole record is then refused, not written without its boot line.
    r.bootLength = 3;
    r.boot[1] = 'X';
    EXPECT_EQ(formatted(r), "") << "no boot id";

    struct Case {
        std::string text;
        bool identified;
        std::uint64_t device, inode;
        std::string boot;
    };
    // The first text is the formatter's own output, so that case is a round trip. The third has
    // the boot before the file and a device of 0: the order of the two is free, and whether a file
    // is named is told by identified, not by a device other than 0. An unknown line passes even as
    // "note" with two spaces and nothing more, while "more", "Note x" and " x" are refused in
    // RefusesATextNotWrittenSo.
    const Case cases[] = {
        {text, true, 18446744073709551615u, 42, boot},
        {"/h.ods\nmodified 5 size 6\n", false, 0, 0, ""},
        {"/h.ods\nmodified 5 size 6\nboot 1-a\nfile device 0 inode 7\n", true, 0, 7, "1-a"},
        // A line a later version writes is passed over.
        {"/h.ods\nmodified 5 size 6\nchecksum 12 ab\nfile device 3 inode 4\n", true, 3, 4, ""},
        {"/h.ods\nmodified 5 size 6\nnote  \n", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        // A new record for each case, so that no value left by the case before can meet an
        // expectation.
        SourceRecord parsed;
        ASSERT_TRUE(hl::parseSourceRecord(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed.workbook(), "/h.ods");
        EXPECT_EQ(parsed.modifiedNs, 5);
        EXPECT_EQ(parsed.size, 6);
        EXPECT_EQ(parsed.identified, c.identified) << c.text;
        EXPECT_EQ(parsed.device, c.device) << c.text;
        EXPECT_EQ(parsed.inode, c.inode) << c.text;
        EXPECT_EQ(parsed.bootId(), c.boot) << c.text;
    }
}

TEST(SourceRecord, RefusesAPathItCannotHold)
{
    // With its slash the path is exactly hl::sourcePathCapacity bytes long, and that length is
    // already refused.
    const std::string tooLong = "/" + std::string(hl::sourcePathCapacity - 1, 'a');
    // The path with a NUL is built with its length of 9. Without the count the string would end at
    // the NUL and be "/nul", an ordinary absolute path.
    for (const std::string& path :
         {std::string("relative/book.ods"), std::string(), std::string("/two\nlines.ods"),
          std::string("/nul\0.ods", 9), tooLong})
        EXPECT_EQ(formatted(recordOf(path, 1, 1)), "") << path;
    EXPECT_EQ(formatted(recordOf("/b.ods", -1, 1)), "");
    EXPECT_EQ(formatted(recordOf("/b.ods", 1, -1)), "");
    // The record's text, "/b.ods\nmodified 1 size 1\n", takes 25 bytes. A buffer of 10 gives 0,
    // not the first 10 bytes, so a caller never takes a cut record for a whole one.
    char small[10];
    EXPECT_EQ(hl::formatSourceRecord(recordOf("/b.ods", 1, 1), small), 0u);
}

TEST(SourceRecord, ParsesWhatItFormats)
{
    SourceRecord r;
    // The path runs to the end of its line, so a space in it is kept. The time is the largest
    // signed 64-bit value; the next number up is among the refused texts below.
    ASSERT_TRUE(hl::parseSourceRecord("/a b/c.xlsx\nmodified 9223372036854775807 size 12\n", r));
    EXPECT_EQ(r.workbook(), "/a b/c.xlsx");
    EXPECT_EQ(r.modifiedNs, 9223372036854775807);
    EXPECT_EQ(r.size, 12);
    // The parser ends the path with a NUL, so that it can also be used as a C string.
    EXPECT_EQ(r.path[r.pathLength], '\0');
}

TEST(SourceRecord, RefusesATextNotWrittenSo)
{
    // Numbers must be spelled as the formatter spells them: a sign, a leading zero as in "01" or a
    // second space is refused. So are 9223372036854775808 and 18446744073709551616, each one past
    // what its field can hold. A file or boot line may be absent, but one that is there must be
    // whole and may not come twice.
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
             "/a.ods\nmodified 1 size 2\nfile device 1\n",
             "/a.ods\nmodified 1 size 2\nfile device 1 inode 02\n",
             "/a.ods\nmodified 1 size 2\nfile device 1 inode 18446744073709551616\n",
             "/a.ods\nmodified 1 size 2\nfile inode 2 device 1\n",
             "/a.ods\nmodified 1 size 2\nfile device 1 inode 2\nfile device 1 inode 2\n",
             "/a.ods\nmodified 1 size 2\nboot \n",
             "/a.ods\nmodified 1 size 2\nboot 9F0C\n",
             "/a.ods\nmodified 1 size 2\nboot 9f0c\nboot 9f0c\n",
             "/a.ods\nmodified 1 size 2\nNote x\n",
             "/a.ods\nmodified 1 size 2\n x\n",
             "/a.ods\nmodified 1 size 2\nfile device 1 inode 2",
         }) {
        // Filled beforehand, so that a parser which wrote the path before it had accepted the
        // whole text would be caught.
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
    // The content is its own length, 12 bytes, the size expected below.
    hl::test::writeFile(book, "twelve bytes");
    SourceRecord written;
    // This fills in the path, time, size and file identity but no boot, which is why the text
    // expected in the folder ends with the file line.
    ASSERT_TRUE(hl::describeSource(book.c_str(), written));
    struct stat st {};
    ASSERT_EQ(::stat(book.c_str(), &st), 0);
    EXPECT_EQ(written.modifiedNs, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec);
    EXPECT_EQ(written.size, 12);
    ASSERT_TRUE(hl::writeSourceRecord(dir.c_str(), written));
    EXPECT_EQ(hl::test::readFile(dir + "/.hearthledger-source"),
              book + "\nmodified " + std::to_string(written.modifiedNs) + " size 12\nfile device " +
                  std::to_string(st.st_dev) + " inode " + std::to_string(st.st_ino) + "\n");
    EXPECT_NE(::access((dir + "/.hearthledger-source.tmp").c_str(), F_OK), 0)
        << "the temporary was left";

    SourceRecord read;
    ASSERT_EQ(hl::readSourceRecord(dir.c_str(), read), SourceRead::read);
    EXPECT_EQ(read.workbook(), book);
    EXPECT_EQ(read.modifiedNs, written.modifiedNs);
    EXPECT_EQ(read.size, 12);
    // The comparison starts from the record read back, so a field lost in writing or reading would
    // show here too.
    EXPECT_EQ(hl::sourceNow(read), hl::SourceNow::same);

    // Thirteen bytes in place of twelve: the size differs even if both writes get the same
    // modification time from a coarse clock.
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
    // The first entry is the access time, left as it is; the second sets the modification time to
    // 1000 seconds and 5 nanoseconds. Content, size and inode stay the same, so the time alone
    // must make the difference.
    timespec times[2] = {{0, UTIME_OMIT}, {1000, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, book.c_str(), times, 0), 0);
    EXPECT_EQ(hl::sourceNow(r), hl::SourceNow::changed);
}

// Another file put under the workbook's name with the same time and size (a copy renamed
// over it) is a change for a record that names the file, and none for an older record.
TEST(SourceRecordFile, AnotherFileOfTheSameTimeAndSizeIsAChange)
{
    hl::test::ScratchFolder folder;
    const std::string book = folder.path("b.ods"), copy = folder.path("b.ods.new");
    hl::test::writeFile(book, "same");
    hl::test::writeFile(copy, "same");
    const timespec times[2] = {{0, UTIME_OMIT}, {1000, 5}};
    // Both files get the same time and already have the same four bytes, which leaves the inode as
    // the only thing to tell them apart.
    for (const std::string& path : {book, copy})
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    SourceRecord identified;
    ASSERT_TRUE(hl::describeSource(book.c_str(), identified));
    // The device and inode numbers stay in the copy; only the flag is cleared. The last check thus
    // also shows that the numbers are not compared without it.
    SourceRecord older = identified;
    older.identified = false;
    EXPECT_EQ(hl::sourceNow(identified), hl::SourceNow::same);
    // A rename keeps the inode and modification time of the file moved, so the workbook's name now
    // leads to the other inode with an unchanged time and size.
    ASSERT_EQ(::rename(copy.c_str(), book.c_str()), 0);
    EXPECT_EQ(hl::sourceNow(identified), hl::SourceNow::changed);
    EXPECT_EQ(hl::sourceNow(older), hl::SourceNow::same);
}

// The boot of an import that did not reach the disk, read from a file in the kernel's form:
// a record of another boot, or of a boot that cannot be read now, is from another boot; a
// record without a boot never is.
TEST(SourceRecordFile, TellsARecordOfAnotherBoot)
{
    hl::test::ScratchFolder folder;
    const std::string thisBoot = folder.path("boot_id"), otherBoot = folder.path("other");
    hl::test::writeFile(thisBoot, "9f0c36a2-4d1e-4b57-a0e4-2f7d1c3b8e60\n");
    hl::test::writeFile(otherBoot, "0b1d2f3e-5a6b-4c7d-8e9f-a0b1c2d3e4f5\n");
    SourceRecord record = recordOf("/h.ods", 1, 2);
    EXPECT_FALSE(hl::fromAnotherBoot(record, thisBoot.c_str())) << "no boot recorded";
    ASSERT_TRUE(hl::recordBoot(record, thisBoot.c_str()));
    // The id is the 36 characters without the newline that ends the file.
    EXPECT_EQ(record.bootId(), "9f0c36a2-4d1e-4b57-a0e4-2f7d1c3b8e60");
    EXPECT_FALSE(hl::fromAnotherBoot(record, thisBoot.c_str()));
    EXPECT_TRUE(hl::fromAnotherBoot(record, otherBoot.c_str()));
    EXPECT_TRUE(hl::fromAnotherBoot(record, folder.path("missing").c_str()));
    // This replaces the other boot's id, so it has to come after the check that reads it.
    hl::test::writeFile(otherBoot, "not a boot id\n");
    SourceRecord unread = recordOf("/h.ods", 1, 2);
    EXPECT_FALSE(hl::recordBoot(unread, otherBoot.c_str()));
    // A failed reading leaves no part of an id behind. A record without a boot never counts as
    // from another boot, so the caller learns of the failure only from the result.
    EXPECT_EQ(unread.bootLength, 0u);
    // The running machine's own boot.
    ASSERT_TRUE(hl::recordBoot(unread));
    EXPECT_FALSE(hl::fromAnotherBoot(unread));
}

TEST(SourceRecordFile, WritesOverARecordAndALeftTemporary)
{
    hl::test::ScratchFolder folder;
    // The file names are added below without a slash, so this path has to end in one.
    const std::string dir = folder.path("");
    // The leftover is 31 bytes and the new record 28. Written over without being emptied first,
    // the temporary would keep the last three, "ger", and they would end up in the record.
    hl::test::writeFile(dir + ".hearthledger-source.tmp", "left by a killed writer, longer");
    hl::test::writeFile(dir + ".hearthledger-source", "old\n");
    ASSERT_TRUE(hl::writeSourceRecord(dir.c_str(), recordOf("/new.xlsx", 5, 6)));
    EXPECT_EQ(hl::test::readFile(dir + ".hearthledger-source"), "/new.xlsx\nmodified 5 size 6\n");
    EXPECT_NE(::access((dir + ".hearthledger-source.tmp").c_str(), F_OK), 0);
}

TEST(SourceRecordFile, WriteFailsInAMissingFolder)
{
    hl::test::ScratchFolder folder;
    // Cleared so that an ENOENT from an earlier call cannot pass for this one's.
    errno = 0;
    EXPECT_FALSE(hl::writeSourceRecord(folder.path("none").c_str(), recordOf("/a.ods", 1, 1)));
    EXPECT_EQ(errno, ENOENT);
    // Here the folder exists and the relative path is at fault, so errno tells a record that
    // cannot be written from a folder that is not there.
    EXPECT_FALSE(hl::writeSourceRecord(folder.path("").c_str(), recordOf("a.ods", 1, 1)));
    EXPECT_EQ(errno, EINVAL);
}

// What lies under the record's name decides the reading, and nothing there blocks it.
TEST(SourceRecordFile, RefusesWhatIsNoRecord)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and work from the path alone.
        // They return void, as ASSERT_EQ requires; a failed one leaves only the lambda, and the
        // loop still goes on to the reading.
        void (*make)(const std::string& path);
        SourceRead expected;
    };
    // A plain blocking open of a FIFO for reading waits for a writer, and none comes here, so a
    // reader that did so would hang the test rather than fail it.
    const Case cases[] = {
        {"nothing", [](const std::string&) {}, SourceRead::missing},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         SourceRead::notRegular},
        {"a folder", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); },
         SourceRead::notRegular},
        {"a link to a record",
         [](const std::string& p) {
             // The link's target is a well-formed record. A reader that followed the link would
             // return read, so the result shows that the link itself is judged.
             hl::test::writeFile(p + ".real", "/a.ods\nmodified 1 size 2\n");
             ASSERT_EQ(::symlink((p + ".real").c_str(), p.c_str()), 0);
         },
         SourceRead::notRegular},
        {"a file one byte too long",
         [](const std::string& p) {
             // The slash and hl::sourceRecordLimit letters make one byte more than the limit.
             hl::test::writeFile(p, "/" + std::string(hl::sourceRecordLimit, 'a'));
         },
         SourceRead::tooLong},
        {"a file of the limit, no record",
         [](const std::string& p) {
             // Exactly the limit, so the length is accepted and the text is then refused for
             // having no line end.
             hl::test::writeFile(p, "/" + std::string(hl::sourceRecordLimit - 1, 'a'));
         },
         SourceRead::malformed},
        {"garbage", [](const std::string& p) { hl::test::writeFile(p, "\x01\x02PK\n\xff"); },
         SourceRead::malformed},
        {"an empty file", [](const std::string& p) { hl::test::writeFile(p, ""); },
         SourceRead::malformed},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder, since they all make something under the same name.
        hl::test::ScratchFolder folder;
        c.make(folder.path(".hearthledger-source"));
        SourceRecord r;
        EXPECT_EQ(hl::readSourceRecord(folder.path("").c_str(), r), c.expected) << c.what;
    }
    SourceRecord r;
    // A folder that does not exist reads the same as a folder without a record.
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
    // Being readable by others is no obstacle, as 0755 with 0644 shows; a write bit for the group
    // or for others is, on either the folder or the record. The sticky bit of 01777 does not make
    // up for it.
    for (const Case& c :
         {Case{0700, 0600, SourceRead::read}, Case{0755, 0644, SourceRead::read},
          Case{0770, 0600, SourceRead::notPrivate}, Case{0757, 0600, SourceRead::notPrivate},
          Case{01777, 0600, SourceRead::notPrivate}, Case{0700, 0660, SourceRead::notPrivate},
          Case{0700, 0602, SourceRead::notPrivate}}) {
        // The modes are set with chmod because the umask would take write bits away from a mode
        // given at creation.
        ASSERT_EQ(::chmod(dir.c_str(), c.folderMode), 0);
        ASSERT_EQ(::chmod(record.c_str(), c.recordMode), 0);
        SourceRecord read;
        EXPECT_EQ(hl::readPrivateSourceRecord(dir.c_str(), read), c.expected)
            << std::oct << c.folderMode << " " << c.recordMode;
        // The same modes are put to both readers, so a notPrivate above comes from the permissions
        // and not from a record that cannot be read.
        EXPECT_EQ(hl::readSourceRecord(dir.c_str(), read), SourceRead::read)
            << "the data tool's check still reads it";
    }
}

} // namespace
