// An import whose set changes a few files: a data file that already holds exactly its new
// bytes is left as it is (the same inode, the same modification time), while a changed one is
// replaced; anything else at a file's name (other bytes, a link, a FIFO, a folder, a file that
// cannot be read) is written as any changed file is. So in a household's own folder and in a
// cache folder alike.
#include "tool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace tooltest {
namespace {
namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// The file the changed sources make anew, and the one whose name each case lays something at.
const std::string changedFile = "inc_me.dat";
const std::string laidFile = "incwif.dat";

// The sources of the sample with one file's every value one more, written by export into src.
void changedSources(const ScratchFolder& s, const std::string& src)
{
    ASSERT_EQ(runTool({"import", HL_SAMPLE, s.path("changed")}).status, 0);
    const std::string path = s.path("changed") + "/" + changedFile;
    std::vector<std::int32_t> values = valuesOf(readFile(path));
    for (std::int32_t& v : values) ++v;
    writeFile(path, bigEndian(values));
    Outcome r = runTool({"export", s.path("changed"), src});
    ASSERT_EQ(r.status, 0) << r.err;
}

struct Stamp {
    ino_t inode = 0;
    std::int64_t modifiedNs = 0;
    bool regular = false;
};

Stamp stampOf(const std::string& path)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return {};
    return {st.st_ino, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec,
            S_ISREG(st.st_mode)};
}

struct Laid {
    const char* what;
    // Lays the entry at the name path, whose file of the set holds bytes (the sample's, which
    // the changed sources make again).
    std::function<void(const std::string& path, const std::string& bytes)> lay;
    bool kept; // the entry stays as it was (same inode and time); else a new file with the bytes
};

const Laid laid[] = {
    {"the same bytes", [](const std::string&, const std::string&) {}, true},
    {"other bytes of the same length",
     [](const std::string& path, const std::string& bytes) {
         std::string other = bytes;
         other.back() = static_cast<char>(other.back() ^ 1);
         writeFile(path, other);
     },
     false},
    {"the same bytes and one more",
     [](const std::string& path, const std::string& bytes) { writeFile(path, bytes + '\0'); },
     false},
    {"the same bytes but the last",
     [](const std::string& path, const std::string& bytes) {
         writeFile(path, bytes.substr(0, bytes.size() - 1));
     },
     false},
    {"a link to a file of the same bytes",
     [](const std::string& path, const std::string& bytes) {
         writeFile(path + ".target", bytes);
         fs::remove(path);
         fs::create_symlink(fs::path(path).filename().string() + ".target", path);
     },
     false},
    {"a FIFO",
     [](const std::string& path, const std::string&) {
         fs::remove(path);
         ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
     },
     false},
    {"a file of the same bytes that cannot be read",
     [](const std::string& path, const std::string&) { fs::permissions(path, fs::perms::none); },
     false},
};

TEST(UnchangedFiles, AFileHoldingItsNewBytesIsLeftAndAnyOtherReplaced)
{
    for (const bool cache : {false, true})
        for (const Laid& c : laid) {
            SCOPED_TRACE(std::string(c.what) + (cache ? ", --cache" : ", a household's folder"));
            ScratchFolder s;
            const std::string data = s.path("data"), src = s.path("src");
            changedSources(s, src);
            ASSERT_EQ(runTool({"import", HL_SAMPLE, data}).status, 0);
            const Files sample = contents(data);
            const std::string at = data + "/" + laidFile;
            c.lay(at, sample.at(laidFile));
            if (!c.kept && geteuid() == 0 && fs::status(at).permissions() == fs::perms::none) {
                fs::permissions(at, fs::perms::owner_all);
                // Root reads a file of any mode: there is no unreadable file to lay.
                std::printf("skipped as root: %s\n", c.what);
                continue;
            }
            const Stamp before = stampOf(at), changedBefore = stampOf(data + "/" + changedFile);
            const Stamp neighbour = stampOf(data + "/sav1991.dat");
            Outcome r = cache ? runToolWithin({"import", "--cache", src, data}, 10)
                              : runToolWithin({"import", src, data}, 10);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.out, data + ": 55 data files written\n");
            const Stamp after = stampOf(at), changedAfter = stampOf(data + "/" + changedFile);
            EXPECT_TRUE(after.regular);
            EXPECT_EQ(readFile(at), sample.at(laidFile));
            EXPECT_EQ(after.inode == before.inode, c.kept);
            if (c.kept) {
                EXPECT_EQ(after.modifiedNs, before.modifiedNs);
            }
            EXPECT_NE(changedAfter.inode, changedBefore.inode) << "the changed file is replaced";
            EXPECT_NE(readFile(data + "/" + changedFile), sample.at(changedFile));
            EXPECT_EQ(stampOf(data + "/sav1991.dat").inode, neighbour.inode);
            EXPECT_EQ(stampOf(data + "/sav1991.dat").modifiedNs, neighbour.modifiedNs);
            if (fs::exists(at + ".target")) {
                EXPECT_EQ(readFile(at + ".target"), sample.at(laidFile)) << "the link's target";
            }
            EXPECT_FALSE(fs::exists(data + "/.hearthledger-data.journal"));
        }
}

// A folder at a file's name is no file the tool wrote: it is never read nor removed, and the
// set cannot be put in place over it, as before files were compared.
TEST(UnchangedFiles, AFolderAtAnUnchangedFilesNameIsNotTakenForIt)
{
    ScratchFolder s;
    const std::string data = s.path("data"), src = s.path("src");
    changedSources(s, src);
    ASSERT_EQ(runTool({"import", HL_SAMPLE, data}).status, 0);
    fs::remove(data + "/" + laidFile);
    makeFolder(data + "/" + laidFile);
    Outcome r = runTool({"import", src, data});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind(data + "/" + laidFile + ": cannot put in place: ", 0), 0u) << r.err;
    EXPECT_TRUE(fs::is_directory(data + "/" + laidFile));
}

// Sources that make every file as it is: nothing in the folder is written, replaced or
// removed, not even a journal, and the tool says what it always says.
TEST(UnchangedFiles, SourcesThatChangeNothingWriteNothing)
{
    for (const bool cache : {false, true}) {
        SCOPED_TRACE(cache ? "--cache" : "a household's folder");
        ScratchFolder s;
        const std::string data = s.path("data");
        ASSERT_EQ(runTool({"import", HL_SAMPLE, data}).status, 0);
        const std::map<std::string, Entry> before = snapshot(data);
        const Stamp folder = stampOf(data);
        Outcome r = cache ? runTool({"import", "--cache", HL_SAMPLE, data})
                          : runTool({"import", HL_SAMPLE, data});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, data + ": 55 data files written\n");
        EXPECT_EQ(snapshot(data), before);
        EXPECT_EQ(stampOf(data).modifiedNs, folder.modifiedNs) << "no name made or removed";
    }
}

} // namespace
} // namespace tooltest
