// The folder's records of an import: the source record that names the workbook imported,
// which check names and compares with the workbook as it is now, and the set lock, which the
// renames of an import are made under.
#include "tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace tooltest {
namespace {
namespace fs = std::filesystem;

// What the record must say of the workbook at path: its path, then its time and size now,
// then its device and inode.
std::string recordOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    const long long ns = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    return path + "\nmodified " + std::to_string(ns) + " size " + std::to_string(st.st_size) +
           "\nfile device " + std::to_string(st.st_dev) + " inode " + std::to_string(st.st_ino) +
           "\n";
}

// An import for the viewer's cache, which does not reach the disk, names the boot it ran in
// after the rest; one into a household's own folder names none.
TEST(Source, AnImportForTheCacheNamesItsBoot)
{
    ScratchFolder s;
    const std::string book = fs::canonical(s.root()).string() + "/household.ods";
    fs::copy_file(std::string(HL_SAMPLE) + "/household.ods", book);
    std::string boot = readFile("/proc/sys/kernel/random/boot_id");
    ASSERT_FALSE(boot.empty());
    const Outcome cached = runTool({"import", "--cache", book, s.path("cache")});
    ASSERT_EQ(cached.status, 0) << cached.err;
    EXPECT_EQ(readFile(s.path("cache/.hearthledger-source")), recordOf(book) + "boot " + boot);
    const Outcome own = runTool({"import", book, s.path("own")});
    ASSERT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(readFile(s.path("own/.hearthledger-source")), recordOf(book));
}

// Without a newline find gives npos, and substr then returns the whole text.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(Source, AnImportOfAWorkbookRecordsItAndCheckSaysWhetherItChanged)
{
    ScratchFolder s;
    // A relative name through a link: the record holds the workbook's real absolute path.
    const std::string book = fs::canonical(s.root()).string() + "/household.ods";
    fs::copy_file(std::string(HL_SAMPLE) + "/household.ods", book);
    fs::create_symlink(book, s.path("link.ods"));
    const std::string dir = s.path("data"), record = dir + "/.hearthledger-source";
    const Outcome first = runTool({"import", s.path("link.ods"), dir});
    ASSERT_EQ(first.status, 0) << first.err;
    // recordOf looks at the workbook after the import, so equality also needs the import to have
    // left its time and size alone.
    EXPECT_EQ(readFile(record), recordOf(book));
    EXPECT_TRUE(fs::is_regular_file(dir + "/.hearthledger-set.lock"));
    EXPECT_EQ(readFile(dir + "/.hearthledger-set.lock"), "") << "only its lock counts";

    struct Case {
        const char* what;
        void (*change)(const std::string& book);
        std::string said;
    };
    // The cases run in this order on one workbook and their changes add up: the second reads the
    // file, so the removal must come last. The added byte changes the size, so the change shows
    // even if the file's time did not move.
    const Case cases[] = {
        {"as imported", [](const std::string&) {}, "unchanged since the import"},
        {"saved again, one byte longer",
         [](const std::string& b) { writeFile(b, readFile(b) + "x"); }, "changed since the import"},
        {"removed", [](const std::string& b) { fs::remove(b); }, "gone since the import"},
    };
    const std::string recorded = readFile(record);
    // With the record away, check gives the output and status that each case below is compared
    // with. The record is then put back byte for byte, as the cases need it.
    fs::remove(record);
    const Outcome without = runTool({"check", dir}); // the judgement of the files alone
    writeFile(record, recorded);
    for (const Case& c : cases) {
        c.change(book);
        const Outcome r = runTool({"check", dir});
        EXPECT_EQ(r.status, without.status) << c.what << "\n" << r.err;
        // The source line comes before the files' lines, and still names the workbook once it is
        // gone.
        EXPECT_EQ(r.out, "source: " + book + ", " + c.said + "\n" + without.out) << c.what;
    }
}

TEST(Source, ARefusedImportKeepsTheRecordAndOneFromCsvRemovesIt)
{
    ScratchFolder s;
    const std::string dir = s.path("data"), record = dir + "/.hearthledger-source";
    const std::string book = fs::canonical(HL_SAMPLE).string() + "/household.ods";
    ASSERT_EQ(runTool({"import", book, dir}).status, 0);
    const std::string recorded = readFile(record);
    ASSERT_EQ(recorded, recordOf(book));

    // It goes to the same folder as the good import, whose record a refused one could otherwise
    // replace.
    const Outcome refused = runTool({"import", std::string(HL_WORKBOOKS) + "/error.ods", dir});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(readFile(record), recorded) << "the last good import's source stays";

    // HL_SAMPLE is the folder that also holds household.ods, but given as a folder it is imported
    // from its CSV sources.
    const Outcome csv = runTool({"import", HL_SAMPLE, dir});
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_FALSE(fs::exists(record)) << "the figures no longer come from the workbook";
    const Outcome check = runTool({"check", dir});
    EXPECT_EQ(firstLine(check.out), "inc_me.dat: fine") << "no source, no line";
}

TEST(Source, CheckSaysWhatIsWrongWithARecordAndJudgesTheFilesAsBefore)
{
    ScratchFolder s;
    const std::string dir = s.path("data");
    ASSERT_EQ(runTool({"import", HL_SAMPLE, dir}).status, 0);
    const std::string name = dir + "/.hearthledger-source";
    // An import from CSV leaves no record, so this is the output without one.
    const Outcome without = runTool({"check", dir});
    struct Case {
        const char* what;
        void (*lay)(const std::string& path);
        std::string said;
    };
    // The last record is 9001 bytes without a newline, and check must report its length, not its
    // form.
    const Case cases[] = {
        {"two lines of something else",
         [](const std::string& p) { writeFile(p, "household.ods\nmodified soon\n"); },
         "not a source record"},
        {"a folder", [](const std::string& p) { makeFolder(p); }, "not a regular file"},
        {"too long", [](const std::string& p) { writeFile(p, "/" + std::string(9000, 'a')); },
         "too long"},
    };
    for (const Case& c : cases) {
        // The case before leaves a file or a folder under this name. remove_all takes either, and
        // a missing name in the first round is no error.
        fs::remove_all(name);
        c.lay(name);
        const Outcome r = runTool({"check", dir});
        EXPECT_EQ(r.status, without.status) << c.what << "\n" << r.err;
        // A bad record is reported under its own path, not as "source: ", and leaves the exit
        // status as it was.
        EXPECT_EQ(r.out, name + ": " + c.said + "\n" + without.out) << c.what;
    }
}

// The source record is a file of the set: what stands at its temporary's name refuses the
// import before any rename, and the folder, its record included, is as it was.
TEST(Source, WhatStandsAtTheRecordsTemporaryLeavesTheFolderAsItWas)
{
    struct Case {
        const char* what;
        void (*lay)(const std::string& path, const std::string& aside);
        std::string said;
    };
    const Case cases[] = {
        {"a symbolic link",
         [](const std::string& p, const std::string& aside) { fs::create_symlink(aside, p); },
         "a symbolic link has the name of the tool's own temporary file"},
        {"a dangling symbolic link",
         [](const std::string& p, const std::string& aside) {
             fs::create_symlink(aside + "/none", p);
         },
         "a symbolic link has the name of the tool's own temporary file"},
        {"a folder", [](const std::string& p, const std::string&) { makeFolder(p); },
         "a folder has the name of the tool's own temporary file"},
    };
    const std::string book = fs::canonical(HL_SAMPLE).string() + "/household.ods";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder s;
        const std::string dir = s.path("data"), record = dir + "/.hearthledger-source";
        // The folder's set and record come from the CSV sources and an older workbook.
        ASSERT_EQ(runTool({"import", HL_SAMPLE, dir}).status, 0);
        writeFile(record, "/old/household.ods\nmodified 1 size 2\n");
        writeFile(s.path("aside"), "not the tool's");
        const std::string temporary = dir + "/.hearthledger-source.tmp";
        c.lay(temporary, s.path("aside"));
        const std::map<std::string, Entry> before = snapshot(dir);

        const Outcome r = runTool({"import", book, dir});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, temporary + ": " + c.said + ", and is not one it left; remove it (rm" +
                             (std::string(c.what) == "a folder" ? " -r" : "") +
                             ") and run the command again\n");
        EXPECT_EQ(snapshot(dir), before);
        EXPECT_EQ(readFile(record), "/old/household.ods\nmodified 1 size 2\n");
        EXPECT_EQ(readFile(s.path("aside")), "not the tool's");
    }
}

// Only the folder's owner may read the record (it names the household's workbook) or open
// the set lock (whoever opens it can hold it).
TEST(Source, TheRecordAndTheSetLockAreTheOwnersAlone)
{
    ScratchFolder s;
    const std::string dir = s.path("data");
    const std::string book = fs::canonical(HL_SAMPLE).string() + "/household.ods";
    const mode_t mask = ::umask(0);
    const Outcome r = runTool({"import", book, dir});
    ::umask(mask);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* name : {"/.hearthledger-source", "/.hearthledger-set.lock"}) {
        struct stat st {};
        ASSERT_EQ(::lstat((dir + name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 07777, 0600u) << name;
    }
    struct stat st {};
    ASSERT_EQ(::stat((dir + "/inc_me.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u) << "the data files are the viewer's to read, as ever";
}

} // namespace
} // namespace tooltest
