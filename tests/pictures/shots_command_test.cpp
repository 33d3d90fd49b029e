// The command line: help, and every error ending with status 2 before a picture is written.

// Before any X header: Xlib defines None, a name GoogleTest uses.
#include <gtest/gtest.h>

#include "fixture.h"
#include "run.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pictest {
namespace {

// Runs the program with one argument list at a time and checks its exit status, its two output
// streams and the folder it was to fill. Help must end with 0 and leave standard error empty; the
// other runs must end with 2, explain themselves on standard error and leave no picture. Only
// writeData is taken from the fixture, so these tests do not touch the run that the picture tests
// share.
TEST(Command, HelpDescribesTheViews)
{
    const Outcome r = runShots({"--help"});
    EXPECT_EQ(r.status, 0);
    // rfind from position 0 can match only at the very start, so nothing may be printed before the
    // usage line.
    EXPECT_EQ(r.out.rfind("usage: hearthledger-shots", 0), 0U) << r.out;
    EXPECT_NE(r.out.find("TAB:ITEM"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
}

struct BadView {
    std::string view;
    std::string says; // part of the message
};

TEST(Command, BadViewsEndWithStatus2AndNoPictures)
{
    // Wrong names, numbers out of range and a wrong count of parts. The years 1990 and 2002 lie
    // just outside the menu's 1991 to 2001, and view 2 is refused for balances while income is
    // tried with 3.
    const std::vector<BadView> cases{
        {"garden:0:0", "no page \"garden\""},
        {"8:0:0", "no page \"8\""},
        {"utilities:water:0", "no item \"water\" on the utilities page"},
        {"house:5:0", "no item \"5\" on the house page"},
        {"balances:1990:0", "no item \"1990\" on the balances page"},
        {"balances:2002:1", "no item \"2002\""},
        {"balances:1995:both", "no view \"both\" on the balances page"},
        {"balances:1995:2", "no view \"2\""},
        {"income:0:3", "no view \"3\" on the income page"},
        {"income:0:real", "no view \"real\""},
        {"income", "TAB:ITEM"},
        {"income:0:1:2", "TAB:ITEM"},
        {"", "TAB:ITEM"},
    };
    ScratchFolder scratch("hearthledger-pictures");
    // One pictures folder serves every case, so a file written by one would fail the later ones
    // too.
    const std::string data = scratch.path("data"), out = scratch.path("pictures");
    std::filesystem::create_directory(data);
    writeData(data);
    for (const BadView& c : cases) {
        SCOPED_TRACE(c.view);
        // A good view first: nothing is drawn for it either.
        const Outcome r = runShots({data, out, "house:2:0", c.view});
        // A crash or a timeout gives -1, so 2 means that the program itself refused the view.
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("hearthledger-shots: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(entryNames(out), std::vector<std::string>{});
    }
}

TEST(Command, MissingOperandsOrDataFolderEndWithStatus2)
{
    ScratchFolder scratch("hearthledger-pictures");
    const std::string out = scratch.path("pictures");
    // The scratch root exists and stands in for the data folder, which leaves the option as the
    // thing to refuse; only the last case names a folder that is not there.
    const std::vector<std::vector<std::string>> cases{
        {},
        {scratch.root().string()},
        {"--viewer"},
        {"--scale"},
        {"--scale", "0", scratch.root().string(), out},
        {"--scale", "5", scratch.root().string(), out},
        {"--scale", "x", scratch.root().string(), out},
        {"--frobnicate", scratch.root().string(), out},
        {scratch.path("no-such-folder"), out}};
    for (const auto& args : cases) {
        const Outcome r = runShots(args);
        // The first case has no arguments, so args[0] must not be read for it.
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("hearthledger-shots: "), std::string::npos) << r.err;
        EXPECT_EQ(entryNames(out), std::vector<std::string>{});
    }
}

TEST(Command, AViewerThatDoesNotStartEndsWithStatus2)
{
    ScratchFolder scratch("hearthledger-pictures");
    const std::string data = scratch.path("data"), out = scratch.path("pictures");
    std::filesystem::create_directory(data);
    // One that is not there, and one that ends before it shows a window.
    for (const std::string& viewer : {scratch.path("no-viewer"), std::string("/bin/false")}) {
        SCOPED_TRACE(viewer);
        // The data folder is filled and no view is named, which leaves the viewer as the cause of
        // the failure.
        const Outcome r = runShots({"--viewer", viewer, data, out});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("viewer"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(entryNames(out), std::vector<std::string>{});
    }
}

} // namespace
} // namespace pictest
