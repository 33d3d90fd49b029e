// The cache folder of a workbook: its root from the environment, its name, and its making.
#include "live.h"
#include "support/files.h"
#include "support/scratch.h"
#include "support/workbooks.h"

#include "live/cache_folder.h"
#include "live/xdg_folders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Pins three layers that build on one another: the hash and the folder name made from a workbook's
// path, the choice of a root from two environment values, and the making of the folder on disk.
// The first two are checked as plain functions with tables of values. The last reads
// XDG_CACHE_HOME and HOME from the process, so its tests run in a fixture that saves both and puts
// them back. Those tests also hold the caller's side of a refusal: false is returned and the out
// string keeps its old value.
TEST(CacheFolder, HashIsFnv1a64)
{
    // The published test values of 64-bit FNV-1a.
    EXPECT_EQ(hl::live::fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(hl::live::fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(hl::live::fnv1a64("foobar"), 0x85944171f73967e8ULL);
}

TEST(CacheFolder, NameIsTheBaseNameAndTheHashOfThePath)
{
    // The base is what must stand before the dash. A tab becomes an underscore, and a path that
    // ends in a slash has no base name, so the fixed word "workbook" takes its place.
    struct Case {
        const char* path;
        const char* base;
    };
    const Case cases[] = {
        {"/home/ann/household.ods", "household.ods"},
        {"/household.ods", "household.ods"},
        {"/home/ann/My Books/2024 (final).xlsx", "2024 (final).xlsx"},
        {"/home/ann/tab\there.ods", "tab_here.ods"},
        {"/home/ann/", "workbook"},
        {"/", "workbook"},
    };
    for (const Case& c : cases) {
        // Sixteen hex digits and the closing NUL. The zero padding matters: a hash with leading
        // zeros must still give a suffix of sixteen digits.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx",
                      static_cast<unsigned long long>(hl::live::fnv1a64(c.path)));
        // The hash is taken from the whole path as given, not from the cleaned base name, so the
        // tab case hashes the real tab although the name shows an underscore.
        EXPECT_EQ(hl::live::cacheFolderName(c.path), std::string(c.base) + "-" + hex) << c.path;
    }
    EXPECT_NE(hl::live::cacheFolderName("/a/household.ods"),
              hl::live::cacheFolderName("/b/household.ods"))
        << "two workbooks of one name share a folder";
}

TEST(CacheFolder, LongBaseNameIsCut)
{
    // The base name is 304 bytes long, 300 of x and 4 of extension. Cut to 64 it loses the
    // extension, and with the dash and 16 digits the folder name comes to 81 bytes.
    std::string path = "/d/" + std::string(300, 'x') + ".ods";
    std::string name = hl::live::cacheFolderName(path);
    EXPECT_EQ(name.size(), 64u + 1 + 16);
    EXPECT_EQ(name.substr(0, 64), std::string(64, 'x'));
}

TEST(CacheFolder, RootFollowsTheEnvironment)
{
    // A null pointer stands for an unset variable and "" for one set to nothing; both fall through
    // to the next choice. An empty root means that no cache folder can be named.
    struct Case {
        const char* xdg;
        const char* home;
        const char* root;
    };
    const Case cases[] = {
        {"/x/cache", "/home/ann", "/x/cache/hearthledger"},
        {"/x/cache/", "/home/ann", "/x/cache/hearthledger"},
        {nullptr, "/home/ann", "/home/ann/.cache/hearthledger"},
        {"", "/home/ann", "/home/ann/.cache/hearthledger"},
        {"relative/cache", "/home/ann", "/home/ann/.cache/hearthledger"}, // ignored, as XDG says
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {nullptr, "home/ann", ""}, // a relative HOME is none, as XDG says of its own values
        {"/", nullptr, "/hearthledger"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hl::live::cacheRoot(c.xdg, c.home), c.root)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    // The user's data folder by the same rule, below its own folder of HOME.
    EXPECT_EQ(hl::live::xdgFolder(nullptr, "/home/ann", ".local/share"),
              "/home/ann/.local/share/hearthledger");
    // All trailing slashes go before the program's folder is added, not just one.
    EXPECT_EQ(hl::live::xdgFolder("/x/data//", "/home/ann", ".local/share"),
              "/x/data/hearthledger");
    // With both values relative there is nothing left to fall back on, so the result is empty.
    EXPECT_EQ(hl::live::xdgFolder("x/data", "home/ann", ".local/share"), "");
}

// Every missing parent is made, and a step that fails is named.
TEST(XdgFolders, MakesTheParentsAndNamesTheStepThatFails)
{
    hl::test::ScratchFolder folder;
    std::string failedAt;
    const std::string deep = folder.path("a/b/c");
    ASSERT_TRUE(hl::live::makeFolders(deep, failedAt));
    struct stat st {};
    EXPECT_TRUE(::stat(deep.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    // The mask drops the file type bits, leaving the permissions to compare.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(hl::live::makeFolders(deep, failedAt)) << "a folder already there is kept";
    hl::test::writeFile(folder.path("file"), "");
    // "file" is a regular file, so the first step that cannot be made is "file/below". That is the
    // path reported, not the full one asked for.
    EXPECT_FALSE(hl::live::makeFolders(folder.path("file/below/more"), failedAt));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_EQ(failedAt, folder.path("file/below"));
}

// The environment of one test, put back afterwards.
class CacheHome : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The value is copied into a string because a later setenv may invalidate what getenv
        // returned. The flag keeps an unset variable apart from an empty one, which TearDown needs
        // to choose between setenv and unsetenv.
        for (int i = 0; i < 2; ++i)
            if (const char* v = std::getenv(names[i])) saved[i] = v, had[i] = true;
    }
    void TearDown() override
    {
        for (int i = 0; i < 2; ++i)
            had[i] ? ::setenv(names[i], saved[i].c_str(), 1) : ::unsetenv(names[i]);
    }
    // One index runs through names, saved and had, so a further variable needs all three arrays
    // and both loops made longer.
    const char* names[2] = {"XDG_CACHE_HOME", "HOME"};
    std::string saved[2];
    bool had[2] = {false, false};
    hl::test::ScratchFolder folder;
};

// Gives 0 when stat fails, so a missing folder fails a comparison with 0700. The mask keeps the
// set-id and sticky bits as well, so a stray one of those shows too.
mode_t modeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(CacheHome, MakesTheFolderWithItsParents)
{
    // Neither "deep" nor "cache" exists yet, so the call has to make the root's parents as well as
    // its own two levels.
    const std::string cache = folder.path("deep/cache");
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    std::string made;
    ASSERT_TRUE(hl::live::makeCacheFolder("/home/ann/household.ods", made));
    EXPECT_EQ(made,
              cache + "/hearthledger/" + hl::live::cacheFolderName("/home/ann/household.ods"));
    struct stat st {};
    ASSERT_EQ(::stat(made.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(modeOf(cache + "/hearthledger"), 0700u);
    EXPECT_EQ(modeOf(cache), 0700u);
    std::string again;
    ASSERT_TRUE(hl::live::makeCacheFolder("/home/ann/household.ods", again)) << "a second time";
    EXPECT_EQ(again, made);
}

TEST_F(CacheHome, UsesHomeWithoutXdg)
{
    ::unsetenv("XDG_CACHE_HOME");
    ::setenv("HOME", folder.path("home").c_str(), 1);
    std::string made;
    ASSERT_TRUE(hl::live::makeCacheFolder("/w/b.xlsx", made));
    EXPECT_EQ(made,
              folder.path("home/.cache/hearthledger/") + hl::live::cacheFolderName("/w/b.xlsx"));
}

TEST_F(CacheHome, RefusesWhatItCannotMake)
{
    ::unsetenv("XDG_CACHE_HOME");
    ::unsetenv("HOME");
    // A marker value: after all three refusals it must still be there, which shows that a failed
    // call writes no half-made path.
    std::string made = "untouched";
    EXPECT_FALSE(hl::live::makeCacheFolder("/w/b.ods", made)) << "no cache root";
    ::setenv("XDG_CACHE_HOME", folder.path("cache").c_str(), 1);
    // The root is usable by now, so only the relative workbook path can be the reason.
    EXPECT_FALSE(hl::live::makeCacheFolder("relative.ods", made)) << "no absolute path";
    hl::test::writeFile(folder.path("file"), "");
    ::setenv("XDG_CACHE_HOME", folder.path("file").c_str(), 1);
    EXPECT_FALSE(hl::live::makeCacheFolder("/w/b.ods", made)) << "a file in the way";
    EXPECT_EQ(made, "untouched");
}

// A cache root or a workbook's folder that is not the user's alone is refused, with its line,
// and nothing is made below it.
TEST_F(CacheHome, RefusesAFolderThatIsNotTheUsersAlone)
{
    const std::string cache = folder.path("cache");
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    ASSERT_EQ(::mkdir(cache.c_str(), 0700), 0);
    // The link's target is itself a private folder of the user, so the refusal can only come from
    // the link.
    ASSERT_EQ(::mkdir(folder.path("elsewhere").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(folder.path("elsewhere").c_str(), (cache + "/hearthledger").c_str()), 0);
    std::string made = "untouched", refused;
    EXPECT_FALSE(hl::live::makeCacheFolder("/w/b.ods", made, &refused));
    EXPECT_EQ(errno, EPERM);
    EXPECT_EQ(refused, cache + "/hearthledger: refused: a symbolic link");
    EXPECT_EQ(made, "untouched");
    // rmdir removes only an empty folder, so its success proves that nothing was made through the
    // link.
    EXPECT_TRUE(::rmdir(folder.path("elsewhere").c_str()) == 0)
        << "nothing made in the link's folder";

    ASSERT_EQ(::unlink((cache + "/hearthledger").c_str()), 0);
    ASSERT_EQ(::mkdir((cache + "/hearthledger").c_str(), 0700), 0);
    // The mode is set by chmod because mkdir is subject to the umask: 0770 under a umask of 022
    // would come out as 0750, without the group's write bit under test.
    ASSERT_EQ(::chmod((cache + "/hearthledger").c_str(), 0770), 0);
    EXPECT_FALSE(hl::live::makeCacheFolder("/w/b.ods", made, &refused));
    EXPECT_EQ(refused, cache + "/hearthledger: refused: writable by others than its owner");

    ASSERT_EQ(::chmod((cache + "/hearthledger").c_str(), 0700), 0);
    const std::string own = cache + "/hearthledger/" + hl::live::cacheFolderName("/w/b.ods");
    ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
    // The same rule one level down, this time with write permission for others instead of the
    // group.
    ASSERT_EQ(::chmod(own.c_str(), 0707), 0);
    EXPECT_FALSE(hl::live::makeCacheFolder("/w/b.ods", made, &refused));
    EXPECT_EQ(refused, own + ": refused: writable by others than its owner");
    ASSERT_EQ(::chmod(own.c_str(), 0700), 0);
    // Starts at -1 so that the check below can tell a descriptor handed out from none. The caller
    // owns it and has to close it.
    int opened = -1;
    EXPECT_TRUE(hl::live::makeCacheFolder("/w/b.ods", made, &refused, &opened));
    EXPECT_EQ(made, own);
    EXPECT_GE(opened, 0);
    ::close(opened);
}

} // namespace
