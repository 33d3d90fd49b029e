// What the viewer takes from its cache folder's source record when it follows a workbook: a
// notice of the workbook as the record says it was imported (by another window) is no save,
// and a record of an import that did not reach the disk, made in another boot, is imported
// again at the start.
// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "balances_page.h"
#include "live_books.h"
#include "live_checks.h"
#include "session.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace screen;

namespace {

namespace fs = std::filesystem;

class FollowedRecord : public ::testing::Test {
  protected:
    FollowedRecord() { ::setenv("XDG_CACHE_HOME", cache.path().c_str(), 1); }
    ~FollowedRecord() override { ::unsetenv("XDG_CACHE_HOME"); }

    // The workbook imported into its own cache folder by a viewer that has ended since, as
    // another window's import leaves it: the folder.
    fs::path importedOnce()
    {
        writeOdsBook(book, householdA());
        Session other(SessionOptions().withArguments({book.string()}));
        EXPECT_TRUE(looksLike(server(), other.start(), pageA));
        other.stop();
        EXPECT_EQ(other.viewerErrors(), "");
        const fs::directory_iterator entries(cache.path() / "hearthledger");
        return entries->path();
    }

    void stop(Session& viewer)
    {
        EXPECT_TRUE(viewer.viewerRunning());
        viewer.stop();
        EXPECT_EQ(viewer.viewerErrors(), "");
    }

    Folder cache, place;
    const fs::path book = place.path() / "household.ods";
    const Expected pageA = balancesPage(BalancesView{.file = recordsOf(householdA(), 1991)});
};

// The record's file as it is: another import puts a new one in its place.
std::pair<ino_t, std::int64_t> recordFile(const fs::path& folder)
{
    struct stat st {};
    EXPECT_EQ(::stat((folder / ".hearthledger-source").c_str(), &st), 0);
    return {st.st_ino, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec};
}

TEST_F(FollowedRecord, ANoticeOfTheWorkbookAsRecordedIsNoSave)
{
    const fs::path folder = importedOnce();
    Session viewer(SessionOptions().withArguments({book.string()}));
    EXPECT_TRUE(looksLike(server(), viewer.start(), pageA));
    const auto recorded = recordFile(folder);
    const xdrive::Picture before = viewer.shot();

    // The workbook opened for writing and closed unwritten, as a spreadsheet does before it
    // saves: a change notice that leaves its device, inode, size and time as recorded.
    const int fd = ::open(book.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Five of the viewer's passes, in any of which it would start an import.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < end) {
        EXPECT_FALSE(importRunning(viewer.viewerPid())) << "an import of no save";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(recordFile(folder), recorded) << "the folder was imported into again";

    // A save is still one.
    const fs::path written = place.path() / "household.ods.new";
    writeOdsBook(written, householdB());
    fs::rename(written, book);
    EXPECT_TRUE(looksLike(server(), awaitChange(viewer, before),
                          balancesPage(BalancesView{.file = recordsOf(householdB(), 1991)})));
    EXPECT_NE(recordFile(folder), recorded);
    stop(viewer);
}

// The boot line of the folder's record replaced, and a year's file left empty, as a crash
// of the machine may leave an import that did not reach the disk: in the running boot the
// folder is taken as it is; in another one, imported again.
TEST_F(FollowedRecord, ARecordOfAnotherBootIsImportedAgain)
{
    const fs::path folder = importedOnce();
    const std::string record = xdrive::readFile(folder / ".hearthledger-source");
    const std::size_t boot = record.find("\nboot ");
    ASSERT_NE(boot, record.npos) << record;
    const std::string thisBoot = xdrive::readFile("/proc/sys/kernel/random/boot_id");
    const Expected emptied = balancesPage(BalancesView{});
    struct Case {
        const char* what;
        std::string boot;
        const Expected& page;
    };
    const Case cases[] = {
        {"this boot", thisBoot, emptied},
        {"another boot", "00000000-0000-4000-8000-000000000000\n", pageA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.boot, "\n");
        fs::resize_file(folder / "sav1991.dat", 0);
        std::ofstream(folder / ".hearthledger-source", std::ios::binary | std::ios::trunc)
            << record.substr(0, boot) + "\nboot " + c.boot;
        const auto faked = recordFile(folder);
        Session viewer(SessionOptions().withArguments({book.string()}));
        viewer.start();
        for (xdrive::Deadline deadline(xdrive::milliseconds(20000));
             !looksLike(server(), viewer.shot(), c.page) && !deadline.passed();)
            viewer.settle();
        EXPECT_TRUE(looksLike(server(), viewer.shot(), c.page));
        // Five of the viewer's passes, in any of which an import would have ended.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_EQ(recordFile(folder) == faked, &c.page == &emptied) << "imported or not";
        stop(viewer);
    }
}

} // namespace
