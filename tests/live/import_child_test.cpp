// The import child: the real data tool run on the sample and on a refused workbook, the
// deadline on a stand-in that never ends, and the finding of the tool.
#include "live.h"
#include "support/files.h"
#include "support/scratch.h"
#include "support/workbooks.h"

#include "data/catalogue.h"
#include "live/import_child.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using hl::live::ImportChild;
using hl::live::ImportState;

// Polls as the loop does, a pass at a time, until the child has ended; the passes taken.
int passesUntilEnd(ImportChild& child, int limitPasses = 20 * 60)
{
    // One pass sleeps 50 ms, so the default limit of 1200 passes gives a child about a minute. At
    // the limit the function just returns with the child still running, which is why callers check
    // the state afterwards.
    int passes = 0;
    while (hl::live::pollImport(child) == ImportState::running && passes < limitPasses) {
        ::usleep(50000);
        ++passes;
    }
    return passes;
}

TEST(ImportChild, ImportsTheSample)
{
    hl::test::ScratchFolder folder;
    // Only the path is formed here; the folder does not exist when the child starts.
    const std::string dir = folder.path("data");
    ImportChild child;
    hl::live::startChild(child,
                         {HL_DATA_TOOL, "import", std::string(HL_SAMPLE) + "/household.ods", dir});
    ASSERT_EQ(child.state, ImportState::running) << child.errors;
    EXPECT_GE(child.errorFd, 0);
    passesUntilEnd(child);
    EXPECT_EQ(child.state, ImportState::succeeded) << child.errors;
    // Reaping resets the pid and the descriptor to -1, so a caller that needs either later has to
    // copy it first.
    EXPECT_EQ(child.pid, -1);
    EXPECT_EQ(child.errorFd, -1) << "the pipe is closed once the child is reaped";
    for (std::string_view name : hl::seriesFiles())
        EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/" + std::string(name))) << name;
    // Polling again after the end is allowed and does not change the state.
    EXPECT_EQ(hl::live::pollImport(child), ImportState::succeeded) << "the result stays";
}

TEST(ImportChild, ReportsARefusal)
{
    hl::test::ScratchFolder folder;
    const std::string dir = folder.path("data");
    const std::string book = std::string(HL_WORKBOOKS) + "/error.ods";
    std::string expected;
    // The tool is first run directly to get the text to compare with. It writes to another folder,
    // so the two runs cannot affect each other, but the workbook path is the same because the
    // message quotes it.
    ASSERT_EQ(livetest::runDataTool({"import", book, folder.path("direct")}, &expected), 2);
    ASSERT_FALSE(expected.empty());

    ImportChild child;
    hl::live::startChild(child, {HL_DATA_TOOL, "import", book, dir});
    passesUntilEnd(child);
    EXPECT_EQ(child.state, ImportState::refused);
    EXPECT_EQ(child.errors, expected) << "the whole error stream, as the tool wrote it";
    EXPECT_EQ(hl::live::firstLine(child.errors), expected.substr(0, expected.find('\n')));
    EXPECT_TRUE(hl::live::firstLine(child.errors).starts_with(book + ":"))
        << "the refusal names the workbook first: " << child.errors;
    EXPECT_FALSE(std::filesystem::exists(dir + "/inc_me.dat")) << "a refusal writes nothing";
}

TEST(ImportChild, EndsAChildPastItsDeadline)
{
    ImportChild child;
    // The deadline is in nanoseconds, here 300 ms. With exec the sleep takes over the shell's
    // process, so the pid that gets killed is the sleep itself and no grandchild lives on.
    hl::live::startChild(child, {"/bin/sh", "-c", "echo started >&2; exec sleep 60"}, 300'000'000);
    ASSERT_EQ(child.state, ImportState::running);
    const pid_t pid = child.pid;
    const std::int64_t start = hl::live::monotonicNs();
    // 200 passes of 50 ms are 10 seconds, the same as the upper bound below, so a child that is
    // never ended fails the test instead of hanging it.
    passesUntilEnd(child, 200);
    const std::int64_t took = hl::live::monotonicNs() - start;
    EXPECT_EQ(child.state, ImportState::overran);
    EXPECT_GE(took, 300'000'000) << "ended before its deadline";
    EXPECT_LT(took, 10'000'000'000) << "not ended at its deadline";
    // The line about the deadline comes before what the child wrote itself, so firstLine gives the
    // reason while the child's own output is still kept after it.
    EXPECT_EQ(hl::live::firstLine(child.errors), "sh: ran past 300 ms and was ended");
    EXPECT_NE(child.errors.find("started\n"), std::string::npos) << child.errors;
    // Signal 0 only asks whether the process exists. A zombie would still be found, so -1 shows
    // that the child was reaped as well as killed.
    EXPECT_EQ(::kill(pid, 0), -1) << "the child is gone and reaped";
}

// The pidfd the loop may wait on: readable once the child has ended, not while it lives with
// its error stream closed (when the pipe has said all it can), and closed with the reaping.
TEST(ImportChild, SaysWhenItHasEnded)
{
    ImportChild child;
    // The shell closes its error stream and then becomes a sleep of one second, which gives a
    // stretch of time with the pipe at its end and the process alive.
    hl::live::startChild(child, {"/bin/sh", "-c", "exec 2>&-; exec sleep 1"});
    ASSERT_EQ(child.state, ImportState::running) << child.errors;
    ASSERT_GE(child.exitFd, 0) << "the kernel gives no pidfd";
    pollfd pipe{child.errorFd, POLLIN, 0};
    // The closed write end wakes poll with a hang-up, though no byte was written.
    ASSERT_EQ(::poll(&pipe, 1, 5000), 1) << "the child's closed error stream";
    // Holds its own copy of the descriptor number, which the last check needs after child.exitFd
    // has gone back to -1.
    pollfd exit{child.exitFd, POLLIN, 0};
    EXPECT_EQ(::poll(&exit, 1, 0), 0) << "readable while the child runs";
    // The end of the pipe must not be taken for the end of the child.
    EXPECT_EQ(hl::live::pollImport(child), ImportState::running);
    ASSERT_EQ(::poll(&exit, 1, 10000), 1) << "not readable once the child has ended";
    EXPECT_EQ(hl::live::pollImport(child), ImportState::succeeded) << child.errors;
    EXPECT_EQ(child.exitFd, -1) << "the pidfd is closed once the child is reaped";
    // F_GETFD fails on a number that is no longer open, so this proves a real close and not just a
    // field reset to -1.
    EXPECT_EQ(::fcntl(exit.fd, F_GETFD), -1);
}

TEST(ImportChild, ReportsAnEndWithoutMessage)
{
    struct Case {
        const char* script;
        const char* first;
    };
    // Both scripts end without writing a word, so the first line has to be made up from the wait
    // status: exit 3 gives a status, and TERM gives signal 15. The name in front is the last part
    // of /bin/sh.
    const Case cases[] = {
        {"exit 3", "sh: ended with status 3"},
        {"kill -TERM $$", "sh: ended by signal 15"},
    };
    for (const Case& c : cases) {
        ImportChild child;
        hl::live::startChild(child, {"/bin/sh", "-c", c.script});
        passesUntilEnd(child);
        EXPECT_EQ(child.state, ImportState::refused) << c.script;
        EXPECT_EQ(hl::live::firstLine(child.errors), c.first);
    }
}

// What the child is given: nothing to read, nowhere to print but the error stream, no
// descriptor of the viewer's but those three, and the signals at their defaults.
TEST(ImportChild, GivesTheChildOnlyItsThreeStreams)
{
    int open = ::open("/dev/null", O_RDONLY); // not close-on-exec: still not inherited
    ASSERT_GE(open, 3);
    // An ignored signal stays ignored across exec, whereas a handler would be reset by it. SIGPIPE
    // is therefore ignored here on purpose, to show that the child gets it back at its default.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &before), 0);
    ImportChild child;
    // Each step of the script would leave a trace in the error text if a stream were wrong. "out"
    // must vanish with standard output, and read must meet the end of its input, so that "read" is
    // never echoed.
    hl::live::startChild(child, {"/bin/sh", "-c",
                                 "ls /proc/self/fd >&2; echo out; read x && echo read >&2;"
                                 "grep SigIgn /proc/self/status >&2"});
    ::sigaction(SIGPIPE, &before, nullptr);
    ::close(open);
    passesUntilEnd(child);
    EXPECT_EQ(child.state, ImportState::succeeded) << child.errors;
    // ls lists 0, 1, 2 and the descriptor it opened for the listing, 3.
    const std::string listed = "0\n1\n2\n3\n", ignored = "SigIgn:\t";
    // The signal line must follow the listing directly, so this one comparison also rules out
    // "out", "read" and any further descriptor.
    ASSERT_TRUE(child.errors.starts_with(listed + ignored)) << child.errors;
    // The C library's own signals above 31 are its business; SIGPIPE is bit 12.
    const unsigned long long mask =
        std::stoull(child.errors.substr(listed.size() + ignored.size()), nullptr, 16);
    // Signal n is bit n-1 of the mask, so these 31 bits cover signals 1 to 31. An ignored SIGPIPE,
    // number 13, would show as 0x1000.
    EXPECT_EQ(mask & 0x7fffffffULL, 0u) << child.errors;
}

TEST(ImportChild, KeepsABoundedPartOfTheErrors)
{
    ImportChild child;
    // 3000 lines of 50 bytes, newline included, are more than the 64 KiB a Linux pipe holds by
    // default. The pipe has to be drained beyond the part that is kept, or the script would block
    // and never reach its exit.
    hl::live::startChild(child, {"/bin/sh", "-c",
                                 "i=0; while [ $i -lt 3000 ]; do "
                                 "echo 'a line of fifty bytes of refusal, over and over..' >&2;"
                                 " i=$((i+1)); done; exit 2"});
    passesUntilEnd(child);
    EXPECT_EQ(child.state, ImportState::refused);
    // What is kept is the beginning of the stream, since the first line, which says what went
    // wrong, must survive.
    EXPECT_EQ(child.errors.size(), hl::live::keptErrorBytes) << "150000 bytes were written";
    EXPECT_EQ(hl::live::firstLine(child.errors),
              "a line of fifty bytes of refusal, over and over..");
}

TEST(ImportChild, CannotStartWhatIsNotThere)
{
    ImportChild child;
    hl::live::startChild(child, {"/nonexistent/hearthledger-data", "import", "a", "b"});
    // The failure is known as soon as startChild returns, before any poll.
    EXPECT_EQ(child.state, ImportState::couldNotStart);
    EXPECT_EQ(hl::live::firstLine(child.errors),
              "hearthledger-data: cannot start /nonexistent/hearthledger-data: No such file or "
              "directory");
    EXPECT_EQ(hl::live::pollImport(child), ImportState::couldNotStart);
    ImportChild none;
    // An empty command line is how a tool that was not found is passed on. It ends in the same
    // state as a failed start, but with its own message.
    hl::live::startChild(none, {});
    EXPECT_EQ(none.state, ImportState::couldNotStart);
    EXPECT_EQ(hl::live::firstLine(none.errors),
              "hearthledger-data: not found beside the viewer nor on PATH");
}

TEST(ImportChild, EndImportKillsAndReaps)
{
    ImportChild child;
    hl::live::startChild(child, {"/bin/sleep", "60"});
    ASSERT_EQ(child.state, ImportState::running);
    const pid_t pid = child.pid;
    // No deadline is near and the sleep would last a minute, so the child can only be gone because
    // this call killed it and waited for it.
    hl::live::endImport(child);
    EXPECT_NE(child.state, ImportState::running);
    EXPECT_EQ(::kill(pid, 0), -1);
}

class FindProgram : public ::testing::Test {
  protected:
    std::string executable(const std::string& name, mode_t mode = 0755)
    {
        const std::string path = folder.path(name);
        // The parents must exist before the file can be written, as the names passed in contain
        // folders.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        hl::test::writeFile(path, "#!/bin/sh\n");
        // chmod sets the exact mode whatever the umask. It is an EXPECT because GoogleTest's
        // ASSERT macros cannot be used in a function that returns a value.
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }
    hl::test::ScratchFolder folder;
};

TEST_F(FindProgram, BesideTheViewerFirst)
{
    const std::string beside = executable("bin/hearthledger-data");
    const std::string onPath = executable("path/hearthledger-data");
    const std::string path = folder.path("path");
    // The tool is in both places here, so the result shows the order: the viewer's own folder wins
    // over PATH.
    EXPECT_EQ(
        hl::live::findProgram("hearthledger-data", folder.path("bin/hearthledger"), path.c_str()),
        beside);
    EXPECT_EQ(hl::live::findProgram("hearthledger-data", folder.path("other/hearthledger"),
                                    ("/nonexistent:" + path).c_str()),
              onPath);
    // With no viewer path known, only PATH is searched.
    EXPECT_EQ(hl::live::findProgram("hearthledger-data", "", path.c_str()), onPath);
}

TEST_F(FindProgram, OnlyExecutableFiles)
{
    executable("plain/hearthledger-data", 0644);
    // A folder normally carries execute bits too, so a test of permission alone would accept this
    // one. The search must pass over it and the 0644 file to reach the third entry.
    std::filesystem::create_directories(folder.path("folder/hearthledger-data"));
    const std::string good = executable("good/hearthledger-data");
    const std::string path =
        folder.path("plain") + ":" + folder.path("folder") + ":" + folder.path("good");
    EXPECT_EQ(hl::live::findProgram("hearthledger-data", "/nowhere/hearthledger", path.c_str()),
              good);
    EXPECT_EQ(
        hl::live::findProgram("hearthledger-data", folder.path("plain/hearthledger"), nullptr), "")
        << "not executable beside the viewer, no PATH";
}

TEST(FindDataTool, FindsTheBuiltTool)
{
    // The test program is not beside the tool, so the tool comes from PATH.
    const char* saved = std::getenv("PATH");
    const std::string folder = std::filesystem::path(HL_DATA_TOOL).parent_path();
    ::setenv("PATH", ("/nonexistent:" + folder).c_str(), 1);
    // The result is stored first and compared only after PATH is restored, so a failed check
    // cannot leave the changed PATH to later tests.
    const std::string found = hl::live::findDataTool();
    saved ? ::setenv("PATH", saved, 1) : ::unsetenv("PATH");
    EXPECT_EQ(found, folder + "/hearthledger-data");
}

} // namespace
