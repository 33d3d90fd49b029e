// export: the sources written back from data files, and the round trip of the sample
// household (import, export, import gives the same bytes).
#include "tool.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tooltest {
namespace {

// Runs the tool's export on data files built byte by byte and compares the CSV text, exit status
// and error output with exact expectations. Each test works in its own scratch folder, with the
// data in one subfolder and the sources written to another. The data holds big-endian 32-bit
// integers in hundredths, so 100 comes back as 1.00. The last test chains import, export and
// import, each step reading what the one before wrote, and compares the two sets of data files.
TEST(Export, ShortSeriesGivesColumnEndingEarly)
{
    ScratchFolder s;
    makeFolder(s.path("data"));
    writeFile(s.path("data/inc_me.dat"), bigEndian({100, -2007, 2147483647}));
    // -1 becomes -0.01, which checks that the sign survives when the whole part is zero. The two
    // stray bytes make no third value, so 1968 is blank in this column.
    writeFile(s.path("data/elekwh.dat"),
              bigEndian({-1, 300050}) + "\x01\x02"); // an unfinished value
    // An empty file still gets its column, with every cell blank.
    writeFile(s.path("data/gaskwh.dat"), "");
    Outcome r = runTool({"export", s.path("data"), s.path("src")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected = "year,inc_me,elekwh,gaskwh\n"
                           "1966,1.00,-0.01,\n"
                           "1967,-20.07,3000.50,\n"
                           "1968,21474836.47,,\n";
    // The rows run on to 2000 however short the series are.
    for (int y = 1969; y <= 2000; ++y) expected += std::to_string(y) + ",,,\n";
    EXPECT_EQ(readFile(s.path("src/series.csv")), expected);
}

TEST(Export, SeriesValuesAfter35AreNotWritten)
{
    ScratchFolder s;
    makeFolder(s.path("data"));
    std::vector<std::int32_t> v;
    // Counts up from the smallest 32-bit value; subtracting in two steps keeps the arithmetic from
    // overflowing. Index 34 is -2147483614, the -21474836.14 expected for 2000, and indexes 35 and
    // 36 have no year.
    for (int i = 0; i < 37; ++i) v.push_back(i - 2147483647 - 1);
    writeFile(s.path("data/pppd.dat"), bigEndian(v));
    Outcome r = runTool({"export", s.path("data"), s.path("src")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string text = readFile(s.path("src/series.csv"));
    EXPECT_EQ(text.substr(0, 39), "year,pppd\n1966,-21474836.48\n1967,-21474");
    EXPECT_NE(text.find("\n2000,-21474836.14\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("2001"), std::string::npos);
}

TEST(Export, BalanceFileGivesRowPerDay)
{
    ScratchFolder s;
    makeFolder(s.path("data"));
    // 1 January 1.00/2.00, 2 January -0.05/0.00, 3 January 12345.67/-1.00, and half a record.
    writeFile(s.path("data/sav1995.dat"), bigEndian({100, 200, -5, 0, 1234567, -100, 7}));
    Outcome r = runTool({"export", s.path("data"), s.path("src")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(s.path("src/balances-1995.csv")), "date,husband,wife\n"
                                                         "1995-01-01,1.00,2.00\n"
                                                         "1995-01-02,-0.05,0.00\n"
                                                         "1995-01-03,12345.67,-1.00\n");
    // Without any series file in the data, no series.csv is made.
    EXPECT_FALSE(std::filesystem::exists(s.path("src/series.csv")));
}

TEST(Export, LeapYearEndsOn31December)
{
    ScratchFolder s;
    makeFolder(s.path("data"));
    std::vector<std::int32_t> v;
    // Each record holds its own index, so a shifted day would show: 29 February is index 59 (31 +
    // 28), giving 0.59, and 31 December is index 365.
    for (int day = 0; day < 367; ++day) v.insert(v.end(), {day, -day});
    writeFile(s.path("data/sav2000.dat"), bigEndian(v));
    Outcome r = runTool({"export", s.path("data"), s.path("src")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string text = readFile(s.path("src/balances-2000.csv"));
    EXPECT_NE(text.find("\n2000-02-29,0.59,-0.59\n2000-03-01,0.60,-0.60\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 23), "\n2000-12-31,3.65,-3.65\n")
        << "record 366 is not read";
}

TEST(Export, UnreadableFileChangesNothing)
{
    ScratchFolder s;
    makeFolder(s.path("data/inc_me.dat")); // a folder where the file should be
    // A readable series beside the bad one: its value would be written as 0.01, not the old 5, so
    // a partial export would alter the snapshot.
    writeFile(s.path("data/incwif.dat"), bigEndian({1}));
    makeFolder(s.path("src"));
    writeFile(s.path("src/series.csv"), "year,incwif\n1966,5\n");
    std::map<std::string, Entry> before = snapshot(s.path("src"));
    Outcome r = runTool({"export", s.path("data"), s.path("src")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, s.path("data/inc_me.dat") + ": cannot read: not a regular file\n");
    EXPECT_EQ(snapshot(s.path("src")), before);
}

TEST(RoundTrip, SampleImportExportImportGivesSameBytes)
{
    ScratchFolder s;
    Outcome r = runTool({"import", HL_SAMPLE, s.path("first")});
    ASSERT_EQ(r.status, 0) << r.err;
    r = runTool({"export", s.path("first"), s.path("src")});
    ASSERT_EQ(r.status, 0) << r.err;
    r = runTool({"import", s.path("src"), s.path("second")});
    ASSERT_EQ(r.status, 0) << r.err;

    std::map<std::string, std::string> first = contents(s.path("first"));
    EXPECT_EQ(first.size(), 55u) << "44 series files and 11 balance files";
    // 35 years of 4 bytes; the balance files below hold two such values, 8 bytes, per day.
    // Indexing a map adds a missing name, so the count is checked first.
    EXPECT_EQ(first["inc_me.dat"].size(), 140u);
    EXPECT_EQ(first["sav1991.dat"].size(), 365u * 8);
    EXPECT_EQ(first["sav1992.dat"].size(), 366u * 8);
    EXPECT_EQ(first["sav2001.dat"].size(), 200u * 8);
    EXPECT_EQ(contents(s.path("second")), first);
    EXPECT_EQ(contents(s.path("src")).size(), 12u) << "series.csv and 11 balance sources";
}

} // namespace
} // namespace tooltest
