// A write that fails half-way: a file the folder cannot take (too large, as on a full disk),
// a temporary name taken, a read-only folder, a full small file system. Each time the old
// set stays as it was, nothing of the tool is left, and the file is named on stderr.
#include "tool.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <regex>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tooltest {
namespace {
namespace fs = std::filesystem;

// The sample household imported into dir, each value of each data file then one more: the
// old set that a failed write must leave. Every file of it differs from the sample's, so that
// an import of the sample writes each one (a file that holds its new bytes already is left).
void oldHousehold(const std::string& dir)
{
    Outcome r = runTool({"import", HL_SAMPLE, dir});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& [name, bytes] : contents(dir)) {
        std::vector<std::int32_t> values = valuesOf(bytes);
        for (std::int32_t& v : values) ++v;
        writeFile(dir + "/" + name, bigEndian(values));
    }
}

// The sample's series alone, as the source folder src.
void seriesOnly(const std::string& src)
{
    makeFolder(src);
    writeFile(src + "/series.csv", readFile(std::string(HL_SAMPLE) + "/series.csv"));
}

struct Limited {
    const char* what;
    std::string command; // "import": the source is SRC, the folder written DIR
    bool allSources;     // the whole sample, or its series.csv alone
    long long fileBytes;
    std::string failing; // the file of the written folder named on stderr
};

TEST(FailedWrite, FileTooLargeLeavesTheOldSet)
{
    const Limited cases[] = {
        // 44 series files of 140 bytes, then the balance files of 2920 bytes and more.
        {"a balance file", "import", true, 1000, ".sav1991.dat.hearthledger.tmp"},
        // 44 names of 10 or 11 bytes and a line each: the journal is over 400 bytes.
        {"the journal", "import", false, 400, ".hearthledger-data.journal"},
        {"the first file", "import", true, 100, ".inc_me.dat.hearthledger.tmp"},
        {"a source of export", "export", true, 1000, ".series.csv.hearthledger.tmp"},
    };
    for (const Limited& c : cases) {
        ScratchFolder s;
        std::string data = s.path("data"), src = s.path("src");
        oldHousehold(data);
        // The sample's own sources, written by export so that export has a folder to replace.
        if (c.allSources) {
            ASSERT_EQ(runTool({"import", HL_SAMPLE, s.path("sample")}).status, 0);
            ASSERT_EQ(runTool({"export", s.path("sample"), src}).status, 0);
        } else {
            seriesOnly(src);
        }
        std::string written = c.command == "import" ? data : src;
        std::map<std::string, Entry> before = snapshot(written);
        Outcome r = c.command == "import" ? runToolLimited({"import", src, data}, c.fileBytes)
                                          : runToolLimited({"export", data, src}, c.fileBytes);
        EXPECT_EQ(r.status, 2) << c.what;
        EXPECT_EQ(r.err,
                  written + "/" + c.failing + ": cannot write: " + std::strerror(EFBIG) + "\n")
            << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(snapshot(written), before) << c.what;
    }
}

TEST(FailedWrite, TakenTemporaryNameLeavesTheOldSet)
{
    ScratchFolder s;
    std::string data = s.path("data");
    oldHousehold(data);
    makeFolder(data + "/.incwif.dat.hearthledger.tmp"); // not a file: the tool leaves it
    std::map<std::string, Entry> before = snapshot(data);
    Outcome r = runTool({"import", HL_SAMPLE, data});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, data + "/.incwif.dat.hearthledger.tmp: a folder has the name of the tool's "
                            "own temporary file, and is not one it left; remove it (rm -r) and "
                            "run the command again\n");
    EXPECT_EQ(snapshot(data), before);
}

// Makes a folder read-only for as long as it lives: immutable for root, whom permissions do
// not stop, or without write permission for others. Says why when it cannot.
class ReadOnly {
  public:
    explicit ReadOnly(std::string dir) : path(std::move(dir))
    {
        int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (geteuid() == 0 && fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) close(fd);
        if (!immutable) fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
        std::string probe = path + "/.probe";
        int made = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        refusal = made < 0 ? errno : 0;
        if (made >= 0) {
            close(made);
            unlink(probe.c_str());
        }
    }
    ~ReadOnly()
    {
        int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (immutable && fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) close(fd);
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;
    int refusal = 0; // the error a new file in the folder gets, 0 when it is not read-only

  private:
    std::string path;
    bool immutable = false;
};

TEST(FailedWrite, ReadOnlyFolderLeavesTheOldSet)
{
    ScratchFolder s;
    std::string data = s.path("data");
    oldHousehold(data);
    std::map<std::string, Entry> before = snapshot(data);
    ReadOnly readOnly(data);
    if (!readOnly.refusal)
        GTEST_SKIP() << "the folder cannot be made read-only here (no immutable flag, and "
                        "permissions do not stop this user)";
    Outcome r = runTool({"import", HL_SAMPLE, data});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, data + "/.inc_me.dat.hearthledger.tmp: cannot write: " +
                         std::strerror(readOnly.refusal) + "\n");
    EXPECT_EQ(snapshot(data), before);
    r = runTool({"check", data});
    // The sample's balances of 2001 end in July: short, and the rest is fine.
    EXPECT_EQ(r.status, 1) << "a read-only folder with nothing to put right is checked\n" << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\n55 files: 54 fine, 0 missing, 0 unreadable, 1 short,"),
              std::string::npos)
        << r.out;
}

// A small file system of its own, mounted for as long as it lives; says why when it cannot.
class SmallDisk {
  public:
    SmallDisk(const std::string& dir, const char* size) : path(dir)
    {
        makeFolder(path);
        std::string options = std::string("size=") + size;
        mounted = mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
        why = mounted ? "" : std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (mounted) umount2(path.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted = false;
    std::string why;

  private:
    std::string path;
};

TEST(FailedWrite, FullFileSystemLeavesTheOldSet)
{
    ScratchFolder s;
    std::string data = s.path("data");
    // 16 pages of 4 KiB: the old set takes two, the 55 files of the sample need 55.
    SmallDisk disk(data, "64k");
    if (!disk.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.why;
    writeFile(data + "/inc_me.dat", bigEndian({1, 2, 3}));
    writeFile(data + "/sav1991.dat", bigEndian({4, 5}));
    std::map<std::string, Entry> before = snapshot(data);
    Outcome r = runTool({"import", HL_SAMPLE, data});
    EXPECT_EQ(r.status, 2);
    std::string full = std::strerror(ENOSPC);
    EXPECT_TRUE(std::regex_match(r.err, std::regex(data +
                                                   "/\\.[a-z0-9_]+\\.dat\\.hearthledger\\.tmp: "
                                                   "cannot write: " +
                                                   full + "\n")))
        << r.err;
    EXPECT_EQ(snapshot(data), before);
}

} // namespace
} // namespace tooltest
