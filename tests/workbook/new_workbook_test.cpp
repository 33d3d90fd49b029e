// The new household workbook: the relations its formulas stand for, held by the sample
// household's own figures; what an ODS and an XLSX new workbook hold, read back by the
// readers; and a name that is taken, which is never written over.
#include "read_book.h"
#include "support/files.h"
#include "support/scratch.h"

#include "commands/new_workbook.h"
#include "rules/series_totals.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

// The sample's series.csv as cents by column code, a row per year.
std::map<std::string, std::vector<long long>> sampleSeries()
{
    std::ifstream in(HL_SAMPLE "/series.csv");
    std::string line;
    std::getline(in, line);
    std::vector<std::string> codes;
    std::stringstream header(line);
    for (std::string code; std::getline(header, code, ',');) codes.push_back(code);
    std::map<std::string, std::vector<long long>> columns;
    // Each line adds one figure to each column, so an index stands for the same year in them all.
    // This needs every cell filled: stoll throws on an empty one.
    while (std::getline(in, line)) {
        std::stringstream cells(line);
        std::string cell;
        for (std::size_t c = 0; std::getline(cells, cell, ','); ++c) {
            // The whole part and the cents are read apart, so a figure with a point must have two
            // places after it. "-20.07" gives -2000 - 7 = -2007; in "-0.07" the whole part is 0
            // and has lost its sign, which is why the minus is looked for in the text. The year
            // has no point: 1966 becomes 196600.
            const std::size_t point = cell.find('.');
            const bool negative = cell[0] == '-';
            long long cents = point == std::string::npos
                                  ? std::stoll(cell) * 100
                                  : std::stoll(cell.substr(0, point)) * 100 +
                                        (negative ? -1 : 1) * std::stoll(cell.substr(point + 1));
            columns[codes.at(c)].push_back(cents);
        }
    }
    return columns;
}

TEST(NewWorkbookTotals, EveryRelationHoldsInEveryYearOfTheSample)
{
    const auto columns = sampleSeries();
    ASSERT_EQ(columns.at("year").size(), 35u);
    // Whole cents make the equality exact, with no rounding to allow for. A code that is no column
    // of the sample makes at() throw, which fails the test.
    for (const hl::tool::SeriesTotal& total : hl::tool::seriesTotals())
        for (std::size_t y = 0; y < 35; ++y) {
            long long sum = 0;
            for (const hl::tool::Term& t : total.items)
                sum += t.sign * columns.at(std::string(t.code))[y];
            EXPECT_EQ(sum, columns.at(std::string(total.code))[y])
                << total.code << " in " << columns.at("year")[y] / 100;
        }
}

TEST(NewWorkbookTotals, TheTotalsThePagesNameAreAllThere)
{
    // Comparing whole sets catches a total that is missing and one that was added without being
    // named here.
    std::set<std::string> codes;
    for (const hl::tool::SeriesTotal& total : hl::tool::seriesTotals()) codes.emplace(total.code);
    const std::set<std::string> named{"inctot", "taxtot", "fixtot", "uttot",  "cartot",
                                      "sp_tax", "sp_fix", "sp_uti", "sp_car", "surp1",
                                      "surp2",  "surp3",  "surp4"};
    EXPECT_EQ(codes, named);
}

// The result is empty for a workbook that does not open or has no such entry, so a search in it
// finds nothing and the caller's check fails.
std::string entry(const std::string& path, const char* name)
{
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!z) return {};
    std::string bytes;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0)
        if (zip_file_t* f = zip_fopen(z, name, 0)) {
            bytes.resize(st.size);
            bytes.resize(static_cast<std::size_t>(zip_fread(f, bytes.data(), st.size)));
            zip_fclose(f);
        }
    zip_close(z);
    return bytes;
}

struct Form {
    const char* file;
    const char* part;   // the part holding the series sheet
    const char* sheets; // the part naming the sheets
    // The formulas of row 3 as the form writes them: Total Income (G), B (AH), and the
    // surplus on the survival budget without the car (AM).
    const char* incomeTotal;
    const char* afterTaxes;
    const char* survivalNoCar;
};

class NewWorkbook : public testing::TestWithParam<Form> {};

TEST_P(NewWorkbook, HoldsTheHouseholdsSheetsForItsReaders)
{
    hl::test::ScratchFolder f;
    const std::string path = f.path(GetParam().file);
    // Captured so that what the command prints stays out of the test's output; the words are not
    // checked.
    testing::internal::CaptureStdout();
    ASSERT_EQ(hl::tool::runNewWorkbook(path), 0);
    testing::internal::GetCapturedStdout();
    const wbtest::Read r = wbtest::read(path);
    ASSERT_TRUE(r.ok) << testing::PrintToString(r.problems.lines);
    ASSERT_TRUE(r.sources.series);
    const hl::tool::Table& series = *r.sources.series;
    // Two header rows, the titles and the codes, come before the 35 years, so rows[2] is row 3 of
    // the sheet, 1966, and rows[36] is 2000.
    ASSERT_EQ(series.rows.size(), 2u + 35u);
    const auto text = [&](std::size_t row, int column) {
        return hl::tool::cellAt(series.rows[row], column).value;
    };
    EXPECT_EQ(text(0, 1), "Husband's income");
    EXPECT_EQ(text(0, 24), "Electricity, consumption in kWh");
    EXPECT_EQ(text(0, 33), "B = A - all Direct Taxes");
    EXPECT_EQ(text(1, 0), "year");
    EXPECT_EQ(text(1, 1), "inc_me");
    EXPECT_EQ(text(1, 44), "pppd");
    EXPECT_EQ(hl::tool::reach(series.rows[1]), 45);
    EXPECT_EQ(text(2, 0), "1966");
    EXPECT_EQ(text(36, 0), "2000");
    // Items are empty; a total's stored value is that of its empty items.
    EXPECT_TRUE(hl::tool::isBlank(hl::tool::cellAt(series.rows[2], 1)));
    // Column 6 is G, Total Income. Its zero is compared as a number, so that "0" and "0.00" would
    // both do.
    EXPECT_EQ(hl::tool::cellAt(series.rows[2], 6).kind, hl::tool::Cell::number);
    EXPECT_EQ(std::stod(text(2, 6)), 0.0);
    for (int m = 0; m < 11; ++m) {
        const int year = 1991 + m;
        ASSERT_TRUE(r.sources.balances[m]) << year;
        const hl::tool::Table& b = *r.sources.balances[m];
        // Division by four is enough between 1991 and 2001, as 2000 was a leap year too. Row 0 is
        // the header, so rows[days] is 31 December.
        const std::size_t days = year % 4 == 0 ? 366 : 365;
        ASSERT_EQ(b.rows.size(), 1 + days) << year;
        EXPECT_EQ(hl::tool::isoDate(hl::tool::cellAt(b.rows[1], 0).day),
                  std::to_string(year) + "-01-01");
        EXPECT_EQ(hl::tool::isoDate(hl::tool::cellAt(b.rows[days], 0).day),
                  std::to_string(year) + "-12-31");
        // The last day's row reaches one column: its date is there and its amounts are left empty.
        EXPECT_EQ(hl::tool::reach(b.rows[days]), 1);
    }
    // The checks above see stored values, so the formulas are looked for in the part's raw text.
    const std::string xml = entry(path, GetParam().part);
    for (const char* formula :
         {GetParam().incomeTotal, GetParam().afterTaxes, GetParam().survivalNoCar})
        EXPECT_NE(xml.find(formula), std::string::npos) << formula;
    // The quotes make this match a whole attribute value, not the word inside some longer text.
    EXPECT_NE(entry(path, GetParam().sheets).find("\"key\""), std::string::npos);
}

// An ODS keeps the sheets and their names in one content.xml, an XLSX in separate parts. The XLSX
// sum is matched together with its stored value, 0.00.
INSTANTIATE_TEST_SUITE_P(
    Forms, NewWorkbook,
    testing::Values(Form{"new.ods", "content.xml", "content.xml", "\"of:=SUM([.B3:.F3])\"",
                         "\"of:=[.G3]-[.M3]\"", "\"of:=[.AJ3]-[.AP3]\""},
                    Form{"new.xlsx", "xl/worksheets/sheet1.xml", "xl/workbook.xml",
                         "<f>SUM(B3:F3)</f><v>0.00</v>", "<f>G3-M3</f>", "<f>AJ3-AP3</f>"}));

TEST(NewWorkbookName, ATakenNameIsNeverWrittenOver)
{
    hl::test::ScratchFolder f;
    const std::string path = f.path("Household.ods");
    hl::test::writeFile(path, "the household's own figures");
    testing::internal::CaptureStderr();
    EXPECT_EQ(hl::tool::runNewWorkbook(path), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              path + ": a file is there already; nothing written\n");
    // The bytes show that the file was left as it was, and the folder's list that no other file
    // was left beside it.
    EXPECT_EQ(hl::test::readFile(path), "the household's own figures");
    EXPECT_EQ(hl::test::entryNames(f.root()), std::vector<std::string>{"Household.ods"});
}

TEST(NewWorkbookName, AFolderThatIsNotThereIsNotMade)
{
    hl::test::ScratchFolder f;
    const std::string path = f.path("gone/Household.xlsx");
    testing::internal::CaptureStderr();
    EXPECT_EQ(hl::tool::runNewWorkbook(path), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              path + ": cannot write: No such file or directory\n");
    // An empty folder shows that neither "gone" nor a stray file was made on the way to the
    // failure.
    EXPECT_TRUE(hl::test::entryNames(f.root()).empty());
}

} // namespace
