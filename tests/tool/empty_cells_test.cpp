// Empty cells as a household filling a new workbook leaves them: the years before a column's
// first figure, totals of 0 over empty items, the years not filled yet, and balances rows
// that have a date and nothing else. A gap after the first figure is still refused.
#include "tool.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tooltest {
using hl::test::Values;

namespace {

struct Imported {
    Outcome outcome;
    std::map<std::string, std::string> files; // the data folder's entries
};

Imported import(const std::string& source, const std::string& text, ScratchFolder& s)
{
    makeFolder(s.path("src"));
    writeFile(s.path("src/" + source), text);
    Imported r{runTool({"import", s.path("src"), s.path("data")}), {}};
    // A refused import makes no folder.
    if (std::filesystem::exists(s.path("data"))) r.files = contents(s.path("data"));
    return r;
}

TEST(EmptyCells, YearsBeforeTheFirstFigureAreZeroAndThoseAfterTheLastAreLeftOut)
{
    ScratchFolder s;
    const Imported r = import("series.csv",
                              "year,inc_me,incwif,incwel,inc_cb,incdla,inctot,budsur\n"
                              "1966,,,,,,0.00,\n"
                              "1967,,,,,,0.00,\n"
                              "1968,1.00,,,,,1.00,2.00\n"
                              "1969,3.00,,,,,3.00,\n"
                              "1970,,,,,,0.00,\n"
                              "1971,,,,,,0.00,\n",
                              s);
    ASSERT_EQ(r.outcome.status, 0) << r.outcome.err;
    EXPECT_EQ(r.outcome.err, s.path("src/series.csv") +
                                 ":1: the empty years before a column's first figure taken as "
                                 "0: inc_me, inctot, budsur 1966 to 1967\n");
    EXPECT_EQ(r.files.at("inc_me.dat"), bigEndian({0, 0, 100, 300}));
    EXPECT_EQ(r.files.at("inctot.dat"), bigEndian({0, 0, 100, 300}));
    EXPECT_EQ(r.files.at("budsur.dat"), bigEndian({0, 0, 200}));
    EXPECT_EQ(r.files.at("incwif.dat"), "");
}

struct TotalCase {
    const char* name;
    const char* series;
    const char* file;
    Values values;
};

class TotalsKept : public testing::TestWithParam<TotalCase> {};

// A total is empty only for 0 over items the table has, all of them empty.
TEST_P(TotalsKept, AFigureInATotalIsNeverDropped)
{
    ScratchFolder s;
    const Imported r = import("series.csv", GetParam().series, s);
    ASSERT_EQ(r.outcome.status, 0) << r.outcome.err;
    EXPECT_EQ(r.outcome.err, "");
    EXPECT_EQ(r.files.at(GetParam().file), bigEndian(GetParam().values));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TotalsKept,
    testing::Values(TotalCase{"TypedOverEmptyItems",
                              "year,inc_me,incwif,incwel,inc_cb,incdla,inctot\n"
                              "1966,,,,,,12.00\n",
                              "inctot.dat",
                              {1200}},
                    TotalCase{"ZeroWithoutItsItemsInTheTable",
                              "year,inctot\n1966,0.00\n1967,5.00\n",
                              "inctot.dat",
                              {0, 500}},
                    TotalCase{"DifferenceOfATotalAndAnEmptyOne",
                              "year,inc_me,incwif,incwel,inc_cb,incdla,inctot,taxinc,taxni4,"
                              "taxni1,tax_cc,taxwat,taxtot,sp_tax\n"
                              "1966,4.00,,,,,4.00,,,,,,0.00,4.00\n"
                              "1967,,,,,,0.00,,,,,,0.00,0.00\n",
                              "sp_tax.dat",
                              {400}}),
    [](const testing::TestParamInfo<TotalCase>& param) { return param.param.name; });

TEST(EmptyCells, AGapAfterTheFirstFigureIsStillRefused)
{
    ScratchFolder s;
    const Imported r = import("series.csv", "year,inc_me\n1966,1.00\n1967,\n1968,2.00\n", s);
    EXPECT_EQ(r.outcome.status, 2);
    EXPECT_EQ(r.outcome.err, s.path("src/series.csv") +
                                 ":4: inc_me 1968: a value after the empty cell of 1967: a "
                                 "series file cannot hold a gap\n");
    EXPECT_TRUE(r.files.empty());
}

struct DatedCase {
    const char* name;
    const char* rows;
    int status;
    Values values;     // of sav1991.dat, when imported
    const char* error; // what the error stream holds, after the file's path
};

class DatedRows : public testing::TestWithParam<DatedCase> {};

TEST_P(DatedRows, ARowWithADateAndNoBalancesIsAsIfAbsent)
{
    ScratchFolder s;
    const Imported r =
        import("balances-1991.csv", std::string("date,husband,wife\n") + GetParam().rows, s);
    EXPECT_EQ(r.outcome.status, GetParam().status);
    if (GetParam().status == 0) {
        EXPECT_EQ(r.outcome.err, "");
        EXPECT_EQ(r.files.at("sav1991.dat"), bigEndian(GetParam().values));
    } else {
        EXPECT_EQ(r.outcome.err, s.path("src/balances-1991.csv") + GetParam().error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DatedRows,
    testing::Values(
        // The day between keeps the day before's balances; the year ends on 3 January.
        DatedCase{"InTheMiddleAndAtTheEnd",
                  "1991-01-01,1.00,2.00\n1991-01-02,,\n1991-01-03,3.00,4.00\n"
                  "1991-01-04,,\n1991-12-31,,\n",
                  0,
                  {100, 200, 100, 200, 300, 400},
                  ""},
        DatedCase{"EveryRow", "1991-01-01,,\n1991-01-02,,\n", 0, {}, ""},
        // The first row that holds balances is then the first row.
        DatedCase{"OnFirstJanuary",
                  "1991-01-01,,\n1991-01-02,1.00,2.00\n",
                  2,
                  {},
                  ":3: the first row must be 1 January (1991-01-01), not 1991-01-02\n"},
        DatedCase{"OneBalanceOfTwo", "1991-01-01,1.00,\n", 2, {}, ":2: wife: no balance\n"},
        // A line of fewer cells than the header lacks some: it is no row left empty.
        DatedCase{"ALineOfTheDateAlone",
                  "1991-01-01,1.00,2.00\n1991-01-02\n",
                  2,
                  {},
                  ":3: 1 cells where 3 are due: date,husband,wife\n"}),
    [](const testing::TestParamInfo<DatedCase>& param) { return param.param.name; });

TEST(EmptyCells, ANewWorkbookImportsAsEmptyFiles)
{
    ScratchFolder s;
    for (const char* book : {"new.ods", "new.xlsx"}) {
        ASSERT_EQ(runTool({"new", s.path(book)}).status, 0);
        const Outcome r = runTool({"import", s.path(book), s.path(std::string(book) + ".data")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::map<std::string, std::string> files =
            contents(s.path(std::string(book) + ".data"));
        EXPECT_EQ(files.size(), 44u + 11u);
        for (const auto& [name, bytes] : files) EXPECT_EQ(bytes, "") << book << " " << name;
    }
}

} // namespace
} // namespace tooltest
