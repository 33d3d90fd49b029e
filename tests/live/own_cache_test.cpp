// The viewer's own cache folders: told by their place under the cache root and their name,
// swept at the start once their workbook has been gone for 30 days, removing only the names
// the tool and the viewer make there, and never the folder of a drop of another workbook.
#include "live/cache_folder.h"
#include "live/drop_folder.h"
#include "live/own_cache.h"

#include "support/files.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

constexpr std::int64_t day = 24LL * 3600 * 1'000'000'000;

// XDG_CACHE_HOME set to a scratch folder for one test, and the working folder kept.
class OwnCache : public ::testing::Test {
  protected:
    void SetUp() override
    {
        if (const char* v = std::getenv("XDG_CACHE_HOME")) saved = v, had = true;
        ::setenv("XDG_CACHE_HOME", folder.path("cache").c_str(), 1);
        root = folder.path("cache/hearthledger");
        fs::create_directories(root);
        here = fs::current_path();
    }
    void TearDown() override
    {
        had ? ::setenv("XDG_CACHE_HOME", saved.c_str(), 1) : ::unsetenv("XDG_CACHE_HOME");
        fs::current_path(here);
    }
    // A cache folder of the workbook at book, as an import leaves it, with extra files.
    std::string cacheOf(const std::string& book, const std::vector<std::string>& extra = {})
    {
        const std::string dir = root + "/" + hl::live::cacheFolderName(book);
        fs::create_directories(dir);
        hl::test::writeFile(dir + "/.hearthledger-source",
                            book + "\nmodified 1000000000 size 10\n");
        for (const char* name : {"inc_me.dat", "sav1995.dat", ".hearthledger-set.lock"})
            hl::test::writeFile(dir + "/" + name, "x");
        for (const std::string& name : extra) hl::test::writeFile(dir + "/" + name, "mine");
        return dir;
    }
    std::string saved, root;
    bool had = false;
    fs::path here;
    hl::test::ScratchFolder folder;
};

TEST(OwnCacheName, HasTheCacheFolderNameForm)
{
    EXPECT_TRUE(hl::live::isCacheFolderName(hl::live::cacheFolderName("/w/Household.ods")));
    for (const char* name : {"Household.ods-0123456789abcdeF", "Household.ods-0123456789abcde",
                             "-0123456789abcdef", "Household.ods_0123456789abcdef", "notes"})
        EXPECT_FALSE(hl::live::isCacheFolderName(name)) << name;
}

TEST_F(OwnCache, OnlyAFolderOfTheCacheRootWithTheNameFormIsOwn)
{
    const std::string own = cacheOf(folder.path("book.ods"));
    EXPECT_TRUE(hl::live::isOwnCacheFolder(own));
    fs::create_directories(root + "/sub");
    EXPECT_FALSE(hl::live::isOwnCacheFolder(root + "/sub"));
    EXPECT_FALSE(hl::live::isOwnCacheFolder(folder.path("elsewhere/") +
                                            hl::live::cacheFolderName("/w/b.ods")));
    EXPECT_FALSE(hl::live::isOwnCacheFolder(own + "/" + hl::live::cacheFolderName("/w/b.ods")));
}

TEST_F(OwnCache, AFolderWhoseWorkbookIsGoneFor30DaysIsRemoved)
{
    const std::string book = folder.path("book.ods");
    hl::test::writeFile(book, "a workbook");
    const std::string kept = cacheOf(book);
    const std::string gone = cacheOf(folder.path("gone.ods"));
    const std::string goneLong = cacheOf(folder.path("gone-long.ods"));
    const std::string withMine = cacheOf(folder.path("gone-mine.ods"), {"notes.txt"});
    const std::string noRecord = root + "/" + hl::live::cacheFolderName("/w/other.ods");
    fs::create_directories(noRecord);
    hl::test::writeFile(noRecord + "/inc_me.dat", "x");
    const std::string notOwn = root + "/old-folder";
    fs::create_directories(notOwn);
    hl::test::writeFile(notOwn + "/.hearthledger-source",
                        folder.path("gone.ods") + "\nmodified 1 size 1\n");

    const std::int64_t now = 100 * day;
    hl::live::sweepCache(now); // the first start that finds them gone marks them
    for (const std::string& dir : {kept, gone, goneLong, withMine})
        EXPECT_TRUE(fs::exists(dir)) << dir;
    EXPECT_FALSE(fs::exists(kept + "/.hearthledger-gone"));
    EXPECT_TRUE(fs::exists(gone + "/.hearthledger-gone"));
    // The mark is when the workbook was first found gone: a long one, 31 days ago.
    const timespec times[2] = {{0, UTIME_OMIT}, {(now - 31 * day) / 1'000'000'000, 0}};
    for (const std::string& dir : {goneLong, withMine})
        ASSERT_EQ(::utimensat(AT_FDCWD, (dir + "/.hearthledger-gone").c_str(), times, 0), 0);

    fs::current_path(kept); // the folder entered is never swept
    hl::live::sweepCache(now + day);
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(gone)) << "gone for a day only";
    EXPECT_FALSE(fs::exists(goneLong)) << "gone for 32 days";
    ASSERT_TRUE(fs::exists(withMine)) << "a file of the user's keeps the folder";
    EXPECT_TRUE(fs::exists(withMine + "/notes.txt"));
    EXPECT_TRUE(fs::exists(noRecord + "/inc_me.dat")) << "no source record: not the viewer's";
    EXPECT_TRUE(fs::exists(notOwn + "/.hearthledger-source")) << "not of the cache name form";

    // A workbook back takes its mark away.
    hl::test::writeFile(folder.path("gone.ods"), "back");
    hl::live::sweepCache(now + 40 * day);
    EXPECT_TRUE(fs::exists(gone));
    EXPECT_FALSE(fs::exists(gone + "/.hearthledger-gone"));

    // The folder entered is left even when its workbook is gone: it is not even marked.
    fs::remove(book);
    hl::live::sweepCache(now + 41 * day);
    EXPECT_FALSE(fs::exists(kept + "/.hearthledger-gone"));
    EXPECT_TRUE(fs::exists(kept + "/inc_me.dat"));
}

// Each file of the folder with its bytes.
std::map<std::string, std::string> contentsOf(const std::string& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] =
            entry.is_regular_file() ? hl::test::readFile(entry.path()) : "<folder>";
    return files;
}

// A drop on a window: on a workbook's own cache folder, the dropped workbook's own (the one
// its command line opens), made; on a household's own folder, that folder. The folder shown
// stays as it was.
TEST_F(OwnCache, ADropGoesToTheDroppedWorkbooksOwnFolder)
{
    const std::string first = cacheOf(folder.path("a.ods"));
    const std::string household = folder.path("household");
    fs::create_directories(household);
    const std::string dropped = folder.path("b.ods");
    struct Case {
        std::string shown, folder;
        bool opened;
    };
    const Case cases[] = {
        {fs::canonical(first).string(), root + "/" + hl::live::cacheFolderName(dropped), true},
        {household, household, false},
    };
    for (const Case& c : cases) {
        const auto before = contentsOf(c.shown);
        std::string chosen, refused;
        int opened = -2;
        ASSERT_TRUE(hl::live::folderForDrop(c.shown, dropped, chosen, refused, opened)) << c.shown;
        EXPECT_EQ(chosen, c.folder);
        EXPECT_EQ(opened >= 0, c.opened) << c.shown;
        if (opened >= 0) {
            struct stat st {};
            ASSERT_EQ(::fstat(opened, &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            ::close(opened);
        }
        EXPECT_EQ(contentsOf(c.shown), before) << "the folder shown changed";
        EXPECT_EQ(refused, "");
    }
    EXPECT_FALSE(fs::exists(root + "/" + hl::live::cacheFolderName(dropped) + "/inc_me.dat"));

    // A file where the dropped workbook's folder goes: refused, and nothing opened.
    const std::string other = folder.path("c.ods");
    hl::test::writeFile(root + "/" + hl::live::cacheFolderName(other), "x");
    std::string chosen, refused;
    int opened = -2;
    EXPECT_FALSE(
        hl::live::folderForDrop(fs::canonical(first).string(), other, chosen, refused, opened));
    EXPECT_EQ(opened, -1);
}

} // namespace
