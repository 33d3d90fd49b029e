// Sources that import must refuse: each gives "FILE:LINE: what is wrong" on the error stream,
// exit status 2, and a data folder exactly as it was, although the other sources are good.
#include "tool.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tooltest {
namespace {

// One row of the table that drives BadSourceTest: file and text make the faulty source, and where
// and what are matched against the first line of the error stream. The members are bare pointers,
// so a row must point at text that outlives the test run, as the string literals below do.
struct BadSource {
    const char* file;
    const char* text;
    const char* where; // "FILE:LINE:" of the first error
    const char* what;  // the part of its message that names the fault
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadSource. Without it a failing case would be shown as the raw bytes of four pointers.
void PrintTo(const BadSource& c, std::ostream* os)
{
    *os << c.file << " holding \"" << c.text << '"';
}

const std::string years35 = [] {
    std::string rows;
    for (int y = 1966; y <= 2000; ++y) rows += std::to_string(y) + ",1\n";
    return rows;
}();

// Only the first error of each source is checked here. The range cases stand one cent outside 32
// bits: 21474836.48 is 2147483648 cents against a maximum of 2147483647, and -21474836.49 is
// -2147483649 against a minimum of -2147483648.
const BadSource cases[] = {
    {"series.csv", "", "series.csv:1:", "missing header"},
    {"series.csv", "1966,1.00\n", "series.csv:1:", "missing header"},
    {"series.csv", "year,inc_me,income\n1966,1,2\n", "series.csv:1:", "unknown column 'income'"},
    {"series.csv", "year,inc_me.dat\n", "series.csv:1:", "unknown column 'inc_me.dat'"},
    {"series.csv", "year,inc_me,inc_me\n", "series.csv:1:", "column 'inc_me' appears twice"},
    {"series.csv", "year,,inc_me\n", "series.csv:1:", "column 2 has no name"},
    {"series.csv", "year,inc_me\n1966,\"1,23\"\n1967,4.5\n",
     "series.csv:3:", "'4.5' has a decimal point, but '1,23' on line 2 has a decimal comma"},
    {"series.csv", "year,inc_me\n1966,12a\n", "series.csv:2:", "'12a': not an amount"},
    {"series.csv", "year,inc_me\n1966,1e3x\n", "series.csv:2:", "'1e3x': not an amount"},
    {"series.csv", "year,inc_me\n1966,1 23\n", "series.csv:2:", "'1 23': not an amount"},
    {"series.csv", "year,inc_me\n1966,.5\n", "series.csv:2:", "'.5': not an amount"},
    {"series.csv", "year,inc_me\n1966,5.\n", "series.csv:2:", "'5.': not an amount"},
    {"series.csv", "year,inc_me\n1966,21474836.48\n", "series.csv:2:", "does not fit a 32-bit"},
    {"series.csv", "year,inc_me\n1966,-21474836.49\n", "series.csv:2:", "does not fit a 32-bit"},
    {"series.csv", "year,inc_me\n1966,99999999999999999999\n",
     "series.csv:2:", "does not fit a 32-bit"},
    {"series.csv", "year,inc_me\n1966,1\n1967,\n1968,3\n",
     "series.csv:4:", "inc_me 1968: a value after the empty cell of 1967"},
    {"series.csv", "year,inc_me\n1966,1\n1968,2\n",
     "series.csv:3:", "year '1968' where 1967 is due"},
    {"series.csv", "year,inc_me\n1967,1\n", "series.csv:2:", "year '1967' where 1966 is due"},
    {"series.csv", "year,inc_me,incwif\n1966,1\n",
     "series.csv:2:", "2 cells where the header has 3"},
    {"series.csv", "year,inc_me\n\n\n1966,1.5.0\n", "series.csv:4:", "'1.5.0': not an amount"},
    {"series.csv", "year,inc_me\r\n1966,1\r\n1967,x\r\n", "series.csv:3:", "'x': not an amount"},
    {"series.csv", "year,inc_me\n1966,\"12\n", "series.csv:2:", "a quoted cell is not closed"},
    {"balances-1991.csv", "", "balances-1991.csv:1:", "missing header"},
    {"balances-1991.csv", "1991-01-01,1,2\n", "balances-1991.csv:1:", "missing header"},
    {"balances-1991.csv", "date,wife,husband\n", "balances-1991.csv:1:", "missing header"},
    {"balances-1991.csv", "date,husband,wife\n1991-01-02,1,2\n",
     "balances-1991.csv:2:", "the first row must be 1 January (1991-01-01), not 1991-01-02"},
    {"balances-1991.csv", "date,husband,wife\n1991-01-01,1,2\n1991-03-04,1,2\n1991-03-02,1,2\n",
     "balances-1991.csv:4:", "1991-03-02 does not come after 1991-03-04"},
    {"balances-1991.csv", "date,husband,wife\n1991-01-01,1,2\n1991-01-01,1,3\n",
     "balances-1991.csv:3:",
     "1991-01-01: a second row for 1991-01-01: one row per day (the day's last balance)"},
    {"balances-1991.csv", "date,husband,wife\n1991-01-01,1,2\n1992-01-01,1,2\n",
     "balances-1991.csv:3:", "1992-01-01 is not in 1991"},
    {"balances-1993.csv", "date,husband,wife\n1993-01-01,1,2\n1993-02-29,1,2\n",
     "balances-1993.csv:3:", "there is no date 1993-02-29"},
    {"balances-1991.csv", "date,husband,wife\n1991-01-01,1,2\n1991-04-31,1,2\n",
     "balances-1991.csv:3:", "there is no date 1991-04-31"},
    {"balances-1991.csv", "date,husband,wife\n1991-01-01,1,2\n1991-1-5-1,1,2\n",
     "balances-1991.csv:3:",
     "'1991-1-5-1' is not a date (D/M/Y, M/D/Y or Y/M/D, such as 31/1/1991, 1991-01-31 or "
     "31.1.91, or with an English month: 31-Jan-91, Jan 31, 1991)"},
    {"balances-1991.csv", "date,husband,wife\n1991-01-01,1,2\n5-tammi-1991,1,2\n",
     "balances-1991.csv:3:",
     "'5-tammi-1991' is not a date: months are named in English, German, French, Spanish, "
     "Italian, Dutch, Portuguese, Danish, Swedish, Norwegian or Polish, as Jan, January, Januar "
     "or janv."},
    {"balances-1991.csv", "date,husband,wife\n01/01/96,1,2\n",
     "balances-1991.csv:2:", "'01/01/96': a two-digit year must be 91, for 1991"},
    {"balances-1991.csv", "date,husband,wife\n1991-01-01,1.00,abc\n",
     "balances-1991.csv:2:", "wife: 'abc': not an amount"},
    {"balances-1991.csv", "date,husband,wife\n1991-01-01,\"3,14\",2.50\n", "balances-1991.csv:2:",
     "'2.50' has a decimal point, but '3,14' on line 2 has a decimal comma"},
    {"balances-1991.csv", "date,husband,wife\n1991-01-01,,1.00\n",
     "balances-1991.csv:2:", "husband: no balance"},
    {"balances-1991.csv", "date,husband,wife\n1991-01-01,1.00\n",
     "balances-1991.csv:2:", "2 cells where 3 are due"},
};

// Adds nothing to the base class; it gives TEST_P a suite name and the parameter type.
class BadSourceTest : public ::testing::TestWithParam<BadSource> {};

// Puts one bad source among good ones, imports the folder over existing data files, and compares
// the data folder before and after.
TEST_P(BadSourceTest, IsReportedAndChangesNothing)
{
    const BadSource& c = GetParam();
    ScratchFolder s;
    makeFolder(s.path("src"));
    makeFolder(s.path("data"));
    // Good sources beside the bad one, and data files already in place.
    if (std::string(c.file) != "series.csv")
        writeFile(s.path("src/series.csv"), "year,inc_me\n" + years35);
    // In a series.csv case this is the good source: were it imported alone, a new sav1992.dat
    // would show in the snapshot.
    if (std::string(c.file) != "balances-1992.csv")
        writeFile(s.path("src/balances-1992.csv"), "date,husband,wife\n1992-01-01,1,2\n");
    writeFile(s.path("src/" + std::string(c.file)), c.text);
    // These figures differ from what the good series.csv holds, 35 times 1.00, so in a balances
    // case a partly done import would show as a changed inc_me.dat.
    writeFile(s.path("data/inc_me.dat"), bigEndian({1, 2, 3}));
    writeFile(s.path("data/sav1991.dat"), bigEndian({4, 5}));
    // Must come after the data files are written and before the tool runs, as it is the state the
    // folder has to keep.
    std::map<std::string, Entry> before = snapshot(s.path("data"));

    Outcome r = runTool({"import", s.path("src"), s.path("data")});

    EXPECT_EQ(r.status, 2);
    // Without a newline find gives npos and substr takes the whole text, so an empty error stream
    // gives an empty line and fails the checks below instead of throwing.
    std::string first = r.err.substr(0, r.err.find('\n'));
    // A search backwards from position 0 can match only at the start, so this tests for a prefix:
    // the full path of the source, the line number and one space.
    EXPECT_EQ(first.rfind(s.path("src/") + c.where + " ", 0), 0u) << first;
    EXPECT_NE(first.find(c.what), std::string::npos) << first;
    EXPECT_EQ(r.out, "");
    // Compares the whole folder, so an added or missing entry fails as well as a changed one.
    EXPECT_EQ(snapshot(s.path("data")), before);
}

// GoogleTest numbers the instances by their place in the table, so a row put in the middle shifts
// the test names after it.
INSTANTIATE_TEST_SUITE_P(Sources, BadSourceTest, ::testing::ValuesIn(cases));

// Compares the whole error stream, so the order counts too: the unclosed quote of 1999 stands
// before the cell errors of series.csv, and the date error of 2000 comes last.
TEST(BadSource, EveryErrorOfEverySourceIsListed)
{
    ScratchFolder s;
    makeFolder(s.path("src"));
    writeFile(s.path("src/series.csv"), "year,inc_me,incwif\n1966,1.0.1,2\n1967,1,2x\n");
    writeFile(s.path("src/balances-2000.csv"),
              "date,husband,wife\n2000-01-01,1,2\n2000-02-30,1,2\n");
    writeFile(s.path("src/balances-1999.csv"), "date,husband,wife\n1999-01-01,\"1,2\n");
    Outcome r = runTool({"import", s.path("src"), s.path("data")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              s.path("src/balances-1999.csv:2: a quoted cell is not closed, or text follows its "
                     "quote\n") +
                  s.path("src/series.csv:2: inc_me 1966: '1.0.1': not an amount (such as "
                         "1234.56, -1,234.56, £20.07 or (20.07))\n") +
                  s.path("src/series.csv:3: incwif 1967: '2x': not an amount (such as "
                         "1234.56, -1,234.56, £20.07 or (20.07))\n") +
                  s.path("src/balances-2000.csv:3: there is no date 2000-02-30\n"));
    // The test never makes the data folder, so its presence here could only come from the refused
    // import.
    EXPECT_FALSE(std::filesystem::exists(s.path("data"))) << "a missing DIR is not made";
}

TEST(BadSource, RowAfter2000)
{
    ScratchFolder s;
    makeFolder(s.path("src"));
    writeFile(s.path("src/series.csv"), "year,inc_me\n" + years35 + "2001,1\n");
    Outcome r = runTool({"import", s.path("src"), s.path("data")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              s.path("src/series.csv:37: a row after 2000: the series run from 1966 to 2000\n"));
}

TEST(BadSource, FolderWithoutSources)
{
    ScratchFolder s;
    makeFolder(s.path("src"));
    // A file whose name is not that of a source does not count as one, so this folder is treated
    // as having none.
    writeFile(s.path("src/notes.txt"), "nothing to import");
    Outcome r = runTool({"import", s.path("src"), s.path("data")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, s.path("src") +
                         ": no sources: series.csv or balances-1991.csv to balances-2001.csv\n");
    // This name was never created in the scratch folder, and the message must differ from that for
    // a folder without sources.
    r = runTool({"import", s.path("nowhere"), s.path("data")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, s.path("nowhere") + ": no such folder\n");
}

} // namespace
} // namespace tooltest
