// The workbooks LibreOffice wrote (tests/fixtures/workbooks, made by make.sh there, and the
// sample household): every cell read by its stored type, in both forms.
#include "read_book.h"

#include "readers/csv.h"
#include "readers/workbook.h"
#include "table/decimal.h"

#include "data/catalogue.h"

#include <gtest/gtest.h>

namespace {

using hl::tool::Cell;
using hl::tool::Problems;
using hl::tool::WorkbookKind;

std::string fixture(const std::string& name) { return std::string(HL_FIXTURES) + "/" + name; }

using wbtest::Read;
using wbtest::read;

// The odd cells of odd.fods.in: the sheet " Series " (a span in a header, a formula, a
// spanned cell over a covered one) and "BALANCES-1992" (a row repeated three times, two
// blank rows, a percentage); the workbook counts dates from 1904.
constexpr const char* oddSeries = "1: A=t:year B=t:inc_me C=t:incwif\n"
                                  "2: A=n:1966 B=n:1304.86 C=n:652.43\n"
                                  "3: A=n:1967 B=n:12.5\n";
constexpr const char* oddBalances = "1: A=t:date B=t:husband C=t:wife\n"
                                    "2: A=d:1992-02-29 B=n:-20.07 C=t:a  b\n"
                                    "3: A=d:1992-02-29 B=n:-20.07 C=t:a  b\n"
                                    "4: A=d:1992-02-29 B=n:-20.07 C=t:a  b\n"
                                    "7: A=d:1992-12-31 B=n:0.5 C=n:2\n";

TEST(Fixtures, OddCellsReadTheSameInBothForms)
{
    for (const char* name : {"odd.ods", "odd.xlsx"}) {
        SCOPED_TRACE(name);
        Read r = read(fixture(name));
        ASSERT_TRUE(r.ok) << testing::PrintToString(r.problems.lines);
        ASSERT_TRUE(r.sources.series);
        EXPECT_EQ(r.sources.series->sheet, " Series ");
        EXPECT_EQ(r.sources.series->file, fixture(name));
        EXPECT_EQ(wbtest::describe(*r.sources.series), oddSeries);
        ASSERT_TRUE(r.sources.balances[1]);
        EXPECT_EQ(wbtest::describe(*r.sources.balances[1]), oddBalances);
        // Said as a note, which the command prints with the others; the reader prints nothing.
        EXPECT_EQ(r.problems.notes.lines,
                  std::vector<std::string>{fixture(name) + ": sheets left alone: 'Notes'"});
        EXPECT_EQ(r.err, "");
    }
}

TEST(Fixtures, KindByContentNotByName)
{
    EXPECT_EQ(hl::tool::workbookKind(fixture("odd.ods")), WorkbookKind::ods);
    EXPECT_EQ(hl::tool::workbookKind(fixture("odd.xlsx")), WorkbookKind::xlsx);
    EXPECT_EQ(hl::tool::workbookKind(fixture("make.sh")), WorkbookKind::none);
    EXPECT_EQ(hl::tool::workbookKind(fixture("")), WorkbookKind::none);
    EXPECT_EQ(hl::tool::workbookKind(std::string(HL_SAMPLE) + "/household.ods"), WorkbookKind::ods);
}

TEST(Fixtures, ErrorAndFormulaWithoutValue)
{
    const struct {
        const char* name;
        Cell::Kind kind;
        const char* value;
    } cases[] = {{"error.ods", Cell::error, "#DIV/0!"},
                 {"error.xlsx", Cell::error, "#DIV/0!"},
                 {"no-value.ods", Cell::noValue, ""},
                 {"no-value.xlsx", Cell::noValue, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Read r = read(fixture(c.name));
        ASSERT_TRUE(r.ok);
        ASSERT_TRUE(r.sources.balances[0]);
        const auto& rows = r.sources.balances[0]->rows;
        ASSERT_EQ(rows.size(), 2u);
        ASSERT_EQ(rows[1].cells.size(), 3u);
        EXPECT_EQ(rows[1].cells[0].kind, Cell::date);
        EXPECT_EQ(hl::tool::isoDate(rows[1].cells[0].day), "1991-01-01");
        EXPECT_EQ(rows[1].cells[2].kind, c.kind);
        EXPECT_EQ(rows[1].cells[2].value, c.value);
    }
}

TEST(Fixtures, WorkbookSavedWithPasswordIsRefused)
{
    const std::string path = fixture("locked.ods");
    Read r = read(path);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.problems.lines,
              std::vector<std::string>{path + ": an encrypted (password-protected) workbook, "
                                              "which is not read; save it without a password"});
}

// The text a CSV field holds for the cell: a date as ISO, an amount with two places (but
// in the first column, the year of series, and the header, the value as it is).
std::string asCsv(const Cell& c, bool amount)
{
    if (c.kind == Cell::date) return hl::tool::isoDate(c.day);
    if (c.kind != Cell::number || !amount) return c.value;
    const hl::tool::Amount a = hl::tool::parseAmount(c.value);
    return a.hundredths ? hl::tool::formatAmount(*a.hundredths) : "no amount: " + c.value;
}

void expectSameAsCsv(const hl::tool::Table& table, const std::string& csv)
{
    SCOPED_TRACE(csv);
    Problems problems;
    const std::optional<hl::tool::Table> text = hl::tool::readCsv(csv, problems);
    ASSERT_TRUE(text);
    const std::vector<hl::tool::TableRow>& rows = text->rows;
    ASSERT_EQ(table.rows.size(), rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const hl::tool::TableRow& got = table.rows[k];
        EXPECT_EQ(got.number, static_cast<int>(k + 1));
        // A sheet's repeated cell is one cell spanning its columns: compared column by column.
        ASSERT_EQ(hl::tool::reach(got), static_cast<int>(rows[k].cells.size()))
            << "row " << got.number;
        for (std::size_t c = 0; c < rows[k].cells.size(); ++c) {
            const std::string& want = rows[k].cells[c].value;
            const bool amount = k > 0 && c > 0;
            const hl::tool::Amount a = hl::tool::parseAmount(want);
            const std::string wanted =
                amount && a.hundredths ? hl::tool::formatAmount(*a.hundredths) : want;
            EXPECT_EQ(asCsv(hl::tool::cellAt(got, static_cast<int>(c)), amount), wanted)
                << "row " << got.number << " column " << c;
        }
    }
}

TEST(Fixtures, SampleHouseholdHoldsTheSampleSources)
{
    const std::string sample = HL_SAMPLE;
    Read r = read(sample + "/household.ods");
    ASSERT_TRUE(r.ok) << testing::PrintToString(r.problems.lines);
    EXPECT_EQ(r.err, "");
    ASSERT_TRUE(r.sources.series);
    EXPECT_EQ(r.sources.series->rows[1].cells[1].kind, Cell::number);
    expectSameAsCsv(*r.sources.series, sample + "/series.csv");
    for (int m = 0; m < hl::balanceYears; ++m) {
        ASSERT_TRUE(r.sources.balances[m]) << m;
        EXPECT_EQ(r.sources.balances[m]->rows[1].cells[0].kind, Cell::date);
        expectSameAsCsv(*r.sources.balances[m],
                        sample + "/balances-" + std::to_string(hl::balanceFirstYear + m) + ".csv");
    }
}

} // namespace
