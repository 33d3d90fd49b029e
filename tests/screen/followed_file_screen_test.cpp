// A followed workbook whose name comes to hold something other than a regular file: a link
// to /dev/null, a FIFO, a folder, a link to a folder. The viewer says so once in its title,
// takes none of what is written to the thing as a save, and follows the name again once a
// regular file is back under it. The hostile user here is the test itself, writing to the
// thing as fast as it can.
#include "session.h"

#include "live_books.h"
#include "live_checks.h"
#include "support/files.h"
#include "support/scratch.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

const std::string usualTitle = "Hearthledger by Quorvane";
const std::string followed = usualTitle + " \xE2\x80\x94 household.ods";
const std::string notRegular = followed + ": not a regular file; waiting for one under this name";

// Opens, writes and closes what the path names, as often as it can for a second: each close
// of a written file is a notice to whoever watches it.
void writeHard(const std::function<int()>& open)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < end) {
        const int fd = open();
        if (fd < 0) continue;
        (void)::write(fd, "x", 1);
        ::close(fd);
    }
}

struct Thing {
    const char* name;
    // Puts the thing at the path (through a name beside it renamed over it, as a save would).
    std::function<void(const fs::path& path, const fs::path& beside)> make;
    std::function<int(const fs::path& path)> open;
};

const Thing things[] = {
    {"LinkToDevNull",
     [](const fs::path& path, const fs::path& beside) {
         fs::create_symlink("/dev/null", beside);
         fs::rename(beside, path);
     },
     [](const fs::path& path) { return ::open(path.c_str(), O_WRONLY); }},
    {"Fifo",
     [](const fs::path& path, const fs::path& beside) {
         ASSERT_EQ(::mkfifo(beside.c_str(), 0600), 0);
         fs::rename(beside, path);
     },
     [](const fs::path& path) { return ::open(path.c_str(), O_RDWR | O_NONBLOCK); }},
    {"Folder",
     [](const fs::path& path, const fs::path& beside) {
         fs::create_directory(beside);
         fs::remove(path);
         fs::rename(beside, path);
     },
     [](const fs::path& path) {
         return ::open((path / "x").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
     }},
    {"LinkToFolder",
     [](const fs::path& path, const fs::path& beside) {
         fs::create_directory(path.parent_path() / "elsewhere");
         fs::create_symlink(path.parent_path() / "elsewhere", beside);
         fs::rename(beside, path);
     },
     [](const fs::path& path) {
         return ::open((path / "x").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
     }},
};

void PrintTo(const Thing& thing, std::ostream* out) { *out << thing.name; }

class FollowedFileTest : public ::testing::TestWithParam<Thing> {};

TEST_P(FollowedFileTest, IsNotFollowedUntilARegularFileIsBack)
{
    hl::test::ScratchFolder cache("hearthledger-cache"), work("hearthledger-followed");
    ::setenv("XDG_CACHE_HOME", cache.root().c_str(), 1);
    const fs::path book = work.path("household.ods");
    screen::writeOdsBook(book, screen::householdA());
    screen::writeOdsBook(work.path("b.ods"), screen::householdB());
    screen::Session session(
        screen::SessionOptions().runningIn(work.root()).withArguments({"household.ods"}));
    session.start();
    const auto is = [](const std::string& title) {
        return [title](const std::string& t) { return t == title; };
    };
    ASSERT_EQ(screen::awaitTitle(session, is(followed)), followed);
    const xdrive::Picture a = session.settle();
    while (screen::importRunning(session.viewerPid())) session.settle();
    const std::string errorsBefore = session.viewerErrors();

    GetParam().make(book, work.path(".household.ods~"));
    EXPECT_EQ(screen::awaitTitle(session, is(notRegular)), notRegular);
    writeHard([&] { return GetParam().open(book); });
    EXPECT_FALSE(screen::importRunning(session.viewerPid()));
    EXPECT_EQ(session.viewerErrors(), errorsBefore) << "no import of the writes";
    EXPECT_EQ(session.settle(), a) << "the figures on screen stay";

    fs::remove_all(work.path(".household.ods~"));
    fs::copy_file(work.path("b.ods"), work.path(".household.ods~"));
    if (fs::is_directory(fs::symlink_status(book))) fs::remove_all(book);
    fs::rename(work.path(".household.ods~"), book);
    EXPECT_EQ(screen::awaitTitle(session, is(followed)), followed);
    EXPECT_NE(screen::awaitChange(session, a), a) << "the regular file back is imported";
    EXPECT_TRUE(session.viewerRunning());
}

INSTANTIATE_TEST_SUITE_P(Things, FollowedFileTest, ::testing::ValuesIn(things), screen::CaseName());

} // namespace
