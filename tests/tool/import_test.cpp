// import: the bytes of the data files made from small sources, amounts read exactly, the
// days a balance source leaves out, and leap years.
#include "tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <utility>

namespace tooltest {
namespace {

// Imports the sources (file name and text) into a fresh folder and returns the data file.
std::string imported(const std::vector<std::pair<std::string, std::string>>& sources,
                     const std::string& dataFile)
{
    // A call starts from a new folder and runs one whole import, so a test that looks at two data
    // files imports the same sources twice.
    ScratchFolder s;
    makeFolder(s.path("src"));
    for (const auto& [name, text] : sources) writeFile(s.path("src/" + name), text);
    Outcome r = runTool({"import", s.path("src"), s.path("data")});
    // EXPECT and not ASSERT, since gtest's ASSERT returns without a value and cannot be used in a
    // function that returns a string. After a failed import the read below still runs, so look at
    // this failure first.
    EXPECT_EQ(r.status, 0) << r.err;
    // Even a note on a successful import fails here, so sources passed to this helper must import
    // without a word. Tests of refusals run the tool themselves.
    EXPECT_EQ(r.err, "");
    return readFile(s.path("data/" + dataFile));
}

// Pins the byte order and the sign form: -20.07 is -2007, which in two's complement is FF FF F8
// 29, and 3000.5 is 300050, or 00 04 94 12.
TEST(Import, SeriesBytesAreBigEndianHundredths)
{
    std::string series = "year,inc_me,elekwh\n"
                         "1966,1.00,-0.01\n"
                         "1967,-20.07,3000.5\n"
                         "1968,21474836.47,\n";
    // 100, -2007, 2147483647 cents; -1 and 300050 hundredths of a kWh.
    EXPECT_EQ(imported({{"series.csv", series}}, "inc_me.dat"), std::string("\x00\x00\x00\x64"
                                                                            "\xFF\xFF\xF8\x29"
                                                                            "\x7F\xFF\xFF\xFF",
                                                                            12));
    // The empty cell of 1968 adds no value, so two years of four bytes make 8.
    EXPECT_EQ(imported({{"series.csv", series}}, "elekwh.dat"), std::string("\xFF\xFF\xFF\xFF"
                                                                            "\x00\x04\x94\x12",
                                                                            8));
}

// A day takes eight bytes, the husband's four and then the wife's, so three days make 24.
TEST(Import, BalanceBytesAreRecordsOfHusbandThenWife)
{
    std::string source = "date,husband,wife\n"
                         "1991-01-01,0.01,-0.01\n"
                         "1991-01-03,1.00,2.5\n";
    // Three days: 1 January, 2 January carried forward, 3 January.
    EXPECT_EQ(imported({{"balances-1991.csv", source}}, "sav1991.dat"),
              std::string("\x00\x00\x00\x01\xFF\xFF\xFF\xFF"
                          "\x00\x00\x00\x01\xFF\xFF\xFF\xFF"
                          "\x00\x00\x00\x64\x00\x00\x00\xFA",
                          24));
}

// The text goes into its row as it stands, so one holding a comma would need quotes of its own to
// stay a single cell.
struct AmountCase {
    const char* text;
    std::int32_t hundredths;
};

TEST(Import, AmountsAreReadExactly)
{
    // The last case needs more than the 24 significant bits of a float, and the two before it are
    // the ends of the 32-bit range. The lowest is written as a subtraction because 2147483648 does
    // not fit an int.
    const AmountCase cases[] = {
        {"0", 0},
        {"7", 700},
        {"1234.5", 123450},
        {"-20.07", -2007},
        {"+3", 300},
        {"007.10", 710},
        {"-0.5", -50},
        {"-0.00", 0},
        {"0.01", 1},
        {"0.29", 29}, // 0.29 has no exact binary form: a double would give 28 or 29
        {"1.15", 115},
        {"  12.34 ", 1234},
        {"\"56.78\"", 5678},
        {"21474836.47", 2147483647},
        {"-21474836.48", -2147483647 - 1},
        {"20000000.01", 2000000001},
    };
    std::string series = "year,taxinc\n";
    std::vector<std::int32_t> expected;
    int year = 1966;
    // The cases take consecutive years from 1966, so the value at index i of the data file belongs
    // to case i.
    for (const AmountCase& c : cases) {
        series += std::to_string(year++) + "," + c.text + "\n";
        expected.push_back(c.hundredths);
    }
    EXPECT_EQ(valuesOf(imported({{"series.csv", series}}, "taxinc.dat")), expected);
}

TEST(Import, ColumnEndingEarlyMakesShortFile)
{
    std::string series = "year,inc_me,incwif,inc_cb\n"
                         "1966,1,2,\n"
                         "1967,3,,\n"
                         "1968,5,,\n";
    // One source gives columns of three lengths: three values, one, and none, which is a file of
    // no bytes.
    EXPECT_EQ(valuesOf(imported({{"series.csv", series}}, "inc_me.dat")),
              (std::vector<std::int32_t>{100, 300, 500}));
    EXPECT_EQ(valuesOf(imported({{"series.csv", series}}, "incwif.dat")),
              (std::vector<std::int32_t>{200}));
    EXPECT_EQ(imported({{"series.csv", series}}, "inc_cb.dat"), "");
}

TEST(Import, SpreadsheetCsvIsAccepted)
{
    // A quoted cell is one cell (as two, the row would be too wide), here an amount with the
    // decimal comma that none of the file's amounts contradicts.
    std::string series = "\xEF\xBB\xBFyear,inc_me\r\n"
                         "1966,\"1,5\"\r\n"
                         "\r\n";
    ScratchFolder s;
    makeFolder(s.path("src"));
    writeFile(s.path("src/series.csv"), series);
    Outcome r = runTool({"import", s.path("src"), s.path("data")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(valuesOf(readFile(s.path("data/inc_me.dat"))), std::vector<std::int32_t>{150});
    writeFile(s.path("src/series.csv"), "\xEF\xBB\xBFyear,inc_me\r\n1966,\"1.50\"\r\n\r\n");
    r = runTool({"import", s.path("src"), s.path("data")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(valuesOf(readFile(s.path("data/inc_me.dat"))), std::vector<std::int32_t>{150});
}

TEST(Import, DaysWithoutRowKeepTheDayBefore)
{
    // The wife's 0 on the 5th is an amount and not a gap: it is carried to the 8th in place of her
    // earlier 20.00.
    std::string source = "date,husband,wife\n"
                         "1993-01-01,10.00,20.00\n"
                         "1993-01-04,-5.00,20.00\n"
                         "1993-01-05,7.5,0\n"
                         "1993-01-09,1,2\n";
    std::vector<std::int32_t> expected{
        1000, 2000,                 // 1 January
        1000, 2000,                 // 2 January, as the 1st
        1000, 2000,                 // 3 January, as the 1st
        -500, 2000,                 // 4 January
        750,  0,                    // 5 January
        750,  0,    750, 0, 750, 0, // 6 to 8 January, as the 5th
        100,  200,                  // 9 January, the last date given
    };
    EXPECT_EQ(valuesOf(imported({{"balances-1993.csv", source}}, "sav1993.dat")), expected);
}

// The record numbers count from 0, so 1 March is 31 + 28 = 59 in a common year and 60 in a leap
// year.
struct YearEnd {
    int year;
    std::size_t records; // when the source reaches 31 December
    int march1;          // the record of 1 March
};

TEST(Import, YearToDecember31HoldsItsDays)
{
    const YearEnd cases[] = {
        {1991, 365, 59}, {1992, 366, 60}, {1993, 365, 59}, {1996, 366, 60},
        {1999, 365, 59}, {2000, 366, 60}, {2001, 365, 59},
    };
    for (const YearEnd& c : cases) {
        std::string y = std::to_string(c.year);
        // Three rows are enough to fill the year: 1 January's amounts run to the end of February
        // and 1 March's to 30 December.
        std::string source =
            "date,husband,wife\n" + y + "-01-01,1,2\n" + y + "-03-01,3,4\n" + y + "-12-31,5,6\n";
        std::vector<std::int32_t> v =
            valuesOf(imported({{"balances-" + y + ".csv", source}}, "sav" + y + ".dat"));
        // Stops the test before the indexing below can run past the end of a short file. For 1991
        // the size is 730.
        ASSERT_EQ(v.size(), 2 * c.records) << c.year;
        EXPECT_EQ(v[2 * (c.march1 - 1)], 100) << c.year << ": the last day of February";
        EXPECT_EQ(v[2 * c.march1], 300) << c.year << ": 1 March";
        // The + 1 picks the wife's amount: for 1991 the index is 2 * 363 + 1 = 727, which holds
        // her 4.00.
        EXPECT_EQ(v[2 * (c.records - 2) + 1], 400) << c.year << ": 30 December";
        EXPECT_EQ(v[2 * (c.records - 1)], 500) << c.year << ": 31 December";
    }
}

TEST(Import, LeapDayIsARecordOfItsOwn)
{
    std::string source = "date,husband,wife\n"
                         "1996-01-01,1,1\n"
                         "1996-02-28,2,2\n"
                         "1996-02-29,3,3\n"
                         "1996-03-01,4,4\n";
    std::vector<std::int32_t> v =
        valuesOf(imported({{"balances-1996.csv", source}}, "sav1996.dat"));
    // 31 days of January, 29 of February and 1 March make 61 records; 28 February is record 31 +
    // 27 = 58, counted from 0.
    ASSERT_EQ(v.size(), 2u * 61);
    EXPECT_EQ(v[2 * 58], 200);
    EXPECT_EQ(v[2 * 59], 300);
    EXPECT_EQ(v[2 * 60], 400);
}

// The folder's set becomes the files the sources make: a data file they no longer make goes.
TEST(Import, LeavesTheFilesItMakesAndNoOtherDataFile)
{
    ScratchFolder s;
    makeFolder(s.path("src"));
    makeFolder(s.path("data"));
    writeFile(s.path("data/incwif.dat"), "of an earlier set");
    writeFile(s.path("data/inc_me.dat"), "replaced");
    writeFile(s.path("src/series.csv"), "year,inc_me\n1966,1\n");
    Outcome r = runTool({"import", s.path("src"), s.path("data")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, Entry> after = snapshot(s.path("data"));
    ASSERT_EQ(after.size(), 1u); // no temporary file is left behind
    EXPECT_EQ(after["inc_me.dat"].bytes, bigEndian({100}));
}

// Two imports into a folder that is not there yet, at the same moment: both may make it, one
// holds it; that one writes the set, and the other writes nothing or the same set after it.
// Never do both fail.
TEST(Import, TwoImportsIntoAMissingFolderAtOnce)
{
    ScratchFolder s;
    for (int round = 0; round < 200; ++round) {
        const std::string dir = s.path("data" + std::to_string(round));
        Outcome a, b;
        std::thread other([&] { b = runTool({"import", HL_SAMPLE, dir}); });
        a = runTool({"import", HL_SAMPLE, dir});
        other.join();
        ASSERT_TRUE(a.status == 0 || b.status == 0) << round << ": " << a.err << b.err;
        for (const Outcome* r : {&a, &b}) {
            const std::string inUse =
                dir + ": in use by another hearthledger-data command; nothing done\n";
            if (r->status != 0) {
                EXPECT_EQ(r->err, inUse);
            }
        }
        EXPECT_EQ(contents(dir).size(), 55u) << round;
    }
}

// DIR is made with the folders above it that are missing; a failed write leaves none of them.
TEST(Import, MakesDirWithItsMissingParents)
{
    ScratchFolder s;
    makeFolder(s.path("src"));
    writeFile(s.path("src/series.csv"), "year,inc_me\n1966,1\n");
    writeFile(s.path("file"), "in the way");
    struct Case {
        std::string dir;     // below the scratch folder
        long long fileBytes; // the limit of each file the tool writes; 0 for none
        int status;
        std::string err;     // on the error stream after DIR, when it is checked
        std::string leftTop; // the outermost folder made, which must stay or go
    };
    const Case cases[] = {
        {"a/b/c", 0, 0, "", "a"},
        {"made/twice//", 0, 0, "", "made"},
        {"file/b", 0, 2, ": cannot make the folder: Not a directory\n", ""},
        // Too large a file: the temporaries fail, and the folders made go again.
        {"x/y/z", 2, 2, "", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        const std::string dir = s.path(c.dir);
        Outcome r = c.fileBytes ? runToolLimited({"import", s.path("src"), dir}, c.fileBytes)
                                : runTool({"import", s.path("src"), dir});
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 0) {
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(contents(dir),
                      (std::map<std::string, std::string>{{"inc_me.dat", bigEndian({100})}}));
        } else if (!c.err.empty()) {
            EXPECT_EQ(r.err, dir + c.err);
        }
        if (!c.leftTop.empty()) {
            EXPECT_EQ(std::filesystem::exists(s.path(c.leftTop)), c.status == 0);
        }
    }
}

} // namespace
} // namespace tooltest
