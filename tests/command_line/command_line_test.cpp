// The viewer's command line without a display. Every run has DISPLAY unset, so a run that
// reached the display says "Cannot open display" with status 1: an answer that is not that
// message was given before any display was opened, and a run that says it got past the
// command line.
#include <gtest/gtest.h>

#include "support/process.h"
#include "support/scratch.h"
#include "support/workbooks.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* noDisplay = "Cannot open display\n";
constexpr const char* usageStart =
    "usage: hearthledger [--scale N] [DIR | BOOK | --user-data [BOOK]]\n";

using hl::test::Outcome;

// A fresh folder per test, that the viewer runs in; removed at the end.
class CommandLine : public ::testing::Test {
  protected:
    CommandLine() : scratch("hearthledger-cli"), root(scratch.root()) {}

    // Runs the viewer with the arguments; each of the environment's entries NAME=value is
    // set, and a NAME without "=" is unset.
    Outcome run(const std::vector<std::string>& args,
                const std::vector<std::string>& environment = {})
    {
        std::vector<std::string> argv{HL_VIEWER};
        argv.insert(argv.end(), args.begin(), args.end());
        hl::test::RunOptions options;
        options.workdir = root.string();
        options.environment = {"DISPLAY"};
        options.environment.insert(options.environment.end(), environment.begin(),
                                   environment.end());
        options.seconds = 10;
        return hl::test::run(argv, options);
    }

    hl::test::ScratchFolder scratch;
    const fs::path root;
};

TEST_F(CommandLine, HelpPrintsTheUsageOnStandardOutputAndExits0)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"missing-folder", "--help"}, {"--help", "-x"}}) {
        Outcome o = run(args);
        EXPECT_EQ(o.status, 0) << args.front();
        EXPECT_EQ(o.out.rfind(usageStart, 0), 0u) << o.out;
        EXPECT_EQ(o.out.back(), '\n');
        EXPECT_EQ(o.err, "");
    }
}

TEST_F(CommandLine, VersionPrintsTheProjectsVersionAndExits0)
{
    Outcome o = run({"--version"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "hearthledger " HL_VERSION "\n");
    EXPECT_EQ(o.err, "");
}

// Options the viewer does not have, a scale that is not 1 to 4, and more than one folder: the
// usage on standard error.
TEST_F(CommandLine, AnythingElseGivesTheUsageOnStandardErrorAndExits2)
{
    fs::create_directory(root / "a");
    fs::create_directory(root / "b");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-x"},
                                                 {"-h"},
                                                 {"--verbose"},
                                                 {"--versions"},
                                                 {"--help=all"},
                                                 {"a", "-x"},
                                                 {"a", "b"},
                                                 {"--", "a", "b"},
                                                 {"--user-data", "a"},
                                                 {"a", "--user-data"},
                                                 {"--user-data", "--user-data"},
                                                 {"--user-data=a"},
                                                 {"--scale", "0"},
                                                 {"--scale", "5"},
                                                 {"--scale", "x"},
                                                 {"--scale", "-1"},
                                                 {"--scale", "02"},
                                                 {"--scale", "2.0"},
                                                 {"--scale", ""},
                                                 {"--scale"},
                                                 {"a", "--scale"},
                                                 {"--scale=2"},
                                                 {"--", "--scale", "2"}}) {
        std::string said;
        for (const auto& a : args) said += a + " ";
        Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << said;
        EXPECT_EQ(o.err.rfind(usageStart, 0), 0u) << said << ": " << o.err;
        EXPECT_EQ(o.out, "") << said;
    }
}

// What is not a readable folder is named on one line of standard error.
TEST_F(CommandLine, AFolderThatCannotBeUsedIsNamedAndExits2)
{
    std::FILE* file = std::fopen((root / "plain-file").c_str(), "w");
    ASSERT_TRUE(file);
    std::fclose(file);
    fs::create_directory(root / "a");
    for (const char* dir : {"missing-folder", "a/missing", "plain-file/below", ""}) {
        Outcome o = run({dir});
        EXPECT_EQ(o.status, 2) << "'" << dir << "'";
        EXPECT_EQ(o.err.rfind("hearthledger: " + std::string(dir) + ": ", 0), 0u) << o.err;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "not one line: " << o.err;
        EXPECT_EQ(o.out, "") << dir;
    }
}

// A folder that can be read is taken, as is a scale of 1 to 4, and the viewer goes on to the
// display.
TEST_F(CommandLine, AReadableFolderIsTakenAndTheDisplayComesNext)
{
    fs::create_directory(root / "data");
    fs::create_directory(root / "-dash");
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {"data"},
                                                 {(root / "data").string()},
                                                 {"--", "-dash"},
                                                 {"."},
                                                 {"--scale", "1"},
                                                 {"--scale", "4", "data"},
                                                 {"data", "--scale", "2"},
                                                 {"--scale", "3", "--", "-dash"}}) {
        Outcome o = run(args);
        EXPECT_EQ(o.status, 1) << (args.empty() ? "no arguments" : args.back());
        EXPECT_EQ(o.err, noDisplay);
        EXPECT_EQ(o.out, "");
    }
}

// A workbook, whatever its name, is taken alone or after --user-data: its folder in the cache
// (made with its parents, one per workbook path, named after it) and the display come next.
TEST_F(CommandLine, AWorkbookIsTakenWithItsFolderInTheCache)
{
    hl::test::makeOds((root / "household.ods").string(), "");
    hl::test::makeXlsx((root / "named-wrongly.ods").string(), "series", "");
    const std::string home = "HOME=" + (root / "home").string();
    const std::string cache = "XDG_CACHE_HOME=" + (root / "cache").string();
    struct Case {
        std::vector<std::string> args, environment;
        fs::path cacheRoot; // below root
        std::string stem;   // of the folder's name
    };
    for (const Case& c :
         {Case{{"household.ods"}, {home, "XDG_CACHE_HOME"}, "home/.cache", "household.ods-"},
          Case{{"--user-data", "household.ods"}, {home, cache}, "cache", "household.ods-"},
          Case{{"--scale", "2", (root / "named-wrongly.ods").string()},
               {home, cache},
               "cache",
               "named-wrongly.ods-"}}) {
        fs::remove_all(root / "home");
        fs::remove_all(root / "cache");
        Outcome o = run(c.args, c.environment);
        EXPECT_EQ(o.status, 1) << c.args.back();
        EXPECT_EQ(o.err, noDisplay) << c.args.back();
        std::vector<std::string> made;
        for (const auto& e : fs::directory_iterator(root / c.cacheRoot / "hearthledger"))
            made.push_back(e.path().filename().string());
        ASSERT_EQ(made.size(), 1u) << c.args.back();
        EXPECT_EQ(made[0].rfind(c.stem, 0), 0u) << made[0];
        EXPECT_EQ(made[0].size(), c.stem.size() + 16) << "and 16 hex digits: " << made[0];
    }

    // Any other regular file is a workbook to import too, alone or after --user-data, for
    // the data tool to refuse in the window's title; a folder after --user-data is no usage.
    std::FILE* file = std::fopen((root / "notes.ods").c_str(), "w");
    ASSERT_TRUE(file);
    std::fclose(file);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"notes.ods"}, {"--user-data", "notes.ods"}}) {
        fs::remove_all(root / "home");
        Outcome o = run(args, {home, "XDG_CACHE_HOME"});
        EXPECT_EQ(o.status, 1) << args.size();
        EXPECT_EQ(o.err, noDisplay) << args.size();
        EXPECT_TRUE(fs::is_directory(root / "home" / ".cache" / "hearthledger")) << args.size();
    }
    fs::create_directory(root / "folder.ods");
    Outcome folder = run({"--user-data", "folder.ods"}, {home});
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.err.rfind(usageStart, 0), 0u) << folder.err;
}

// A workbook whose folder in the cache cannot be made (a file in the cache's place, a cache
// that cannot be written) is said on one line, and the viewer still goes on to its window,
// whose title says it too.
TEST_F(CommandLine, AWorkbookWhoseCacheCannotBeMadeStillGetsItsWindow)
{
    hl::test::makeOds((root / "household.ods").string(), "");
    std::FILE* file = std::fopen((root / "plain-file").c_str(), "w");
    ASSERT_TRUE(file);
    std::fclose(file);
    fs::create_directory(root / "read-only");
    fs::permissions(root / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        std::string cache, reason;
    };
    std::vector<Case> cases{{"plain-file", "Not a directory"}};
    if (::geteuid() != 0) cases.push_back({"read-only", "Permission denied"});
    for (const Case& c : cases) {
        Outcome o = run({"household.ods"}, {"XDG_CACHE_HOME=" + (root / c.cache).string()});
        EXPECT_EQ(o.status, 1) << c.cache;
        EXPECT_EQ(o.err, "hearthledger: household.ods: cannot make its folder in the cache (" +
                             c.reason + ")\n" + noDisplay);
    }
    fs::permissions(root / "read-only", fs::perms::owner_all);
}

// --user-data: the folder the XDG base directories give for the user's data, made with its
// parents when missing (and then empty), kept as it is when it is there; the viewer then goes
// on to the display.
TEST_F(CommandLine, UserDataIsTheXdgDataFolderMadeWhenMissing)
{
    struct Case {
        const char* name;
        std::vector<std::string> environment;
        fs::path folder; // below root
    };
    const std::string home = "HOME=" + (root / "home").string();
    const std::string data = "XDG_DATA_HOME=" + (root / "data home").string();
    for (const Case& c :
         {Case{"HOME only", {home, "XDG_DATA_HOME"}, "home/.local/share"},
          Case{"XDG_DATA_HOME", {home, data}, "data home"},
          Case{"an empty XDG_DATA_HOME", {home, "XDG_DATA_HOME="}, "home/.local/share"},
          Case{"a relative XDG_DATA_HOME", {home, "XDG_DATA_HOME=rel"}, "home/.local/share"}}) {
        const fs::path folder = root / c.folder / "hearthledger";
        Outcome o = run({"--user-data"}, c.environment);
        EXPECT_EQ(o.status, 1) << c.name;
        EXPECT_EQ(o.err, noDisplay) << c.name;
        EXPECT_TRUE(fs::is_directory(folder)) << c.name << ": " << folder;
        EXPECT_TRUE(fs::is_empty(folder)) << c.name;
        EXPECT_FALSE(fs::exists(root / "rel")) << c.name;
        fs::remove_all(root / "home");
    }

    const fs::path folder = root / "data home" / "hearthledger";
    std::FILE* file = std::fopen((folder / "sav1991.dat").c_str(), "w");
    ASSERT_TRUE(file);
    std::fclose(file);
    Outcome o = run({"--user-data"}, {home, data});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, noDisplay);
    EXPECT_TRUE(fs::exists(folder / "sav1991.dat")) << "the folder was not kept as it was";
}

// A data folder that cannot be had is named on one line, with exit status 2.
TEST_F(CommandLine, UserDataThatCannotBeMadeIsNamedAndExits2)
{
    std::FILE* file = std::fopen((root / "plain-file").c_str(), "w");
    ASSERT_TRUE(file);
    std::fclose(file);
    const std::string plain = (root / "plain-file").string();
    struct Case {
        std::vector<std::string> environment;
        std::string start; // of the message
    };
    for (const Case& c :
         {Case{{"HOME", "XDG_DATA_HOME"}, "hearthledger: --user-data: "},
          Case{{"HOME=", "XDG_DATA_HOME"}, "hearthledger: --user-data: "},
          Case{{"HOME=relative/home", "XDG_DATA_HOME"}, "hearthledger: --user-data: HOME is not"},
          Case{{"XDG_DATA_HOME=" + plain}, "hearthledger: " + plain + "/hearthledger: cannot make"},
          Case{{"XDG_DATA_HOME=" + plain + "/below"},
               "hearthledger: " + plain + "/below: cannot make"}}) {
        Outcome o = run({"--user-data"}, c.environment);
        EXPECT_EQ(o.status, 2) << c.environment.front();
        EXPECT_EQ(o.err.rfind(c.start, 0), 0u) << o.err;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "not one line: " << o.err;
        EXPECT_EQ(o.out, "");
    }
}

} // namespace
