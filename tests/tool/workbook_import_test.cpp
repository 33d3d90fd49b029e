// import of a workbook: the sample household's workbook makes the same data files as the
// sample's CSV folder; a workbook's faults are refused by cell, and leave DIR as it was.
#include "tool.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tooltest {
namespace {

// Runs the tool's import command on whole workbooks and judges it from outside, by exit status,
// messages and the files in DIR. The good case first imports the CSV folder and takes its output
// as the expected result, so no expected data is kept here. The refusal cases expect status 2,
// compare the message and check that DIR is as it was before the run.
const std::string sample = HL_SAMPLE;
const std::string fixtures = HL_WORKBOOKS;

TEST(WorkbookImport, SampleWorkbookMakesTheSampleCsvFiles)
{
    ScratchFolder s;
    Outcome csv = runTool({"import", sample, s.path("from-csv")});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto want = contents(s.path("from-csv"));
    // The sample's workbook, and LibreOffice's XLSX of it (dates as serial numbers).
    for (const std::string& book : {sample + "/household.ods", fixtures + "/household.xlsx"}) {
        SCOPED_TRACE(book);
        // The last four characters, ".ods" and "xlsx", give each book a folder of its own, so the
        // second comparison cannot pass on files left by the first.
        const std::string dir = s.path("from-" + book.substr(book.size() - 4));
        Outcome r = runTool({"import", book, dir});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, dir + ": " + std::to_string(want.size()) + " data files written\n");
        EXPECT_EQ(contents(dir), want);
    }
}

TEST(WorkbookImport, FaultsAreRefusedByCellAndChangeNothing)
{
    const struct {
        std::string file, what;
    } cases[] = {
        {"error.ods", ":balances-1991!C2: wife: '#DIV/0!' is an error value"},
        {"error.xlsx", ":balances-1991!C2: wife: '#DIV/0!' is an error value"},
        {"no-value.ods", ":balances-1991!C2: wife: a formula without a stored value"},
        {"no-value.xlsx", ":balances-1991!C2: wife: a formula without a stored value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ScratchFolder s;
        makeFolder(s.path("data"));
        // DIR already holds a file, so the comparison below also catches one that is changed or
        // removed.
        writeFile(s.path("data/inc_me.dat"), "old");
        const auto before = snapshot(s.path("data"));
        const std::string path = fixtures + "/" + c.file;
        Outcome r = runTool({"import", path, s.path("data")});
        EXPECT_EQ(r.status, 2);
        // Only the start of the message is fixed: path, cell and reason. A message that is too
        // short gives a shorter substr, which fails the comparison rather than throwing.
        EXPECT_EQ(r.err.substr(0, path.size() + c.what.size()), path + c.what) << r.err;
        EXPECT_EQ(snapshot(s.path("data")), before);
    }
}

TEST(WorkbookImport, FileThatIsNoWorkbookIsRefusedByName)
{
    ScratchFolder s;
    writeFile(s.path("notes.ods"), "year,inc_me\n1966,1\n");
    Outcome r = runTool({"import", s.path("notes.ods"), s.path("data")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              s.path("notes.ods") + ": not a workbook: no zip file (ODS and XLSX files are)\n");
    EXPECT_FALSE(std::filesystem::exists(s.path("data")));
}

} // namespace
} // namespace tooltest
