// The series and balances rules on tables as a workbook's reader fills them: number, date,
// error and formula cells, sparse rows, and messages that name the sheet's cell.
#include "rules/import_rules.h"
#include "table/decimal.h"

#include "support/data_files.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace hl::tool {
namespace {

// These builders fill just the part of a cell that its kind uses and leave the rest empty or zero.
// Columns count from 0, so column 1 is B in a message.
Cell text(int column, std::string v) { return {Cell::text, std::move(v), {0, 0, 0}, column}; }
Cell num(int column, std::string v) { return {Cell::number, std::move(v), {0, 0, 0}, column}; }
Cell day(int column, Date d) { return {Cell::date, "", d, column}; }
Cell error(int column, std::string v) { return {Cell::error, std::move(v), {0, 0, 0}, column}; }
// A formula cell whose result the workbook does not hold; it must be reported, not taken as blank.
Cell formula(int column) { return {Cell::noValue, "", {0, 0, 0}, column}; }

Table sheet(std::string name, std::vector<TableRow> rows)
{
    // The name and the false flag make this a sheet rather than CSV, so messages can name a cell.
    // The point is the decimal mark for amounts held in text cells, such as "12.345".
    return {"household.ods", std::move(name), std::move(rows), false, '.'};
}

// The header takes row 1. Each row carries its own number, so the data rows of a test may leave
// gaps as a sparse sheet does.
TableRow balanceHeader() { return {1, {text(0, "date"), text(1, "husband"), text(2, "wife")}}; }
TableRow seriesHeader() { return {1, {text(0, "year"), text(1, "inc_me"), text(2, "incwif")}}; }

struct Outcome {
    std::vector<OutFile> files;
    Problems problems;
    Reading reading;
};

// Each call starts from an empty Outcome, so problems and the count of rounded amounts belong to
// this one import.
Outcome balances(const Table& t, int year)
{
    Outcome o;
    importBalances(t, year, o.reading, o.files, o.problems);
    return o;
}

Outcome series(const Table& t)
{
    Outcome o;
    importSeries(t, o.reading, o.files, o.problems);
    return o;
}

TEST(TableRules, PlacesNameTheSheetsCells)
{
    struct Case {
        int column;
        const char* place;
    };
    // The letters have no zero digit: after Z (25) comes AA (26), and after ZZ (26 + 676 - 1 =
    // 701) comes AAA.
    const Case cases[] = {{0, "A"},   {1, "B"},   {25, "Z"},   {26, "AA"},
                          {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
    Table t = sheet("balances-1995", {});
    // Row numbers, unlike columns, already count from 1 and appear in the place unchanged.
    TableRow row{12, {}};
    for (const Case& c : cases)
        EXPECT_EQ(placeOf(t, row, c.column),
                  std::string("household.ods:balances-1995!") + c.place + "12");
    EXPECT_EQ(placeOf(t, row), "household.ods:balances-1995!12");
    Table csv{"src/balances-1995.csv", "", {}, true, '.'};
    // A CSV place is the file and row alone, even when a column is given.
    EXPECT_EQ(placeOf(csv, row, 5), "src/balances-1995.csv:12");
}

TEST(TableRules, NumberCellsAreTheirStoredDecimalsToTheCent)
{
    struct Case {
        const char* stored;
        std::int32_t hundredths;
        bool rounded;
    };
    // The noise of the binary form has to go before the rounding to cents: 1.0049999999999999
    // becomes 1.005 and then 101, where rounding it directly would give 100. Only digits lost
    // after that step set the rounded flag, so 0.29999999999999999 is a plain 30. The lowest value
    // is written as a subtraction because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"311.34", 31134, false},
        {"1234.5", 123450, false},
        {"-2.0000000000000001E-2", -2, false}, // the noise of the binary form is not rounding
        {"0.29999999999999999", 30, false},
        {"1.0049999999999999", 101, true}, // shown as 1.005: half a cent, away from zero
        {"-1.005", -101, true},
        {"3.141", 314, true},
        {"2.675", 268, true},
        {"-0.005", -1, true},
        {"0.004", 0, true},
        {"1E3", 100000, false},
        {"1.5e+2", 15000, false},
        {"21474836.47", 2147483647, false},
        {"-21474836.48", -2147483647 - 1, false},
        {"0", 0, false},
        {"1E-400", 0, true},
    };
    for (const Case& c : cases) {
        Amount a = parseStoredNumber(c.stored);
        ASSERT_TRUE(a.hundredths) << c.stored << ": " << a.why;
        EXPECT_EQ(*a.hundredths, c.hundredths) << c.stored;
        EXPECT_EQ(a.rounded, c.rounded) << c.stored;
    }
    // 21474836.48 is one cent above the 32-bit maximum, although its negative is the minimum and
    // is accepted above.
    for (const char* bad : {"", "-", "1e", "1.2.3", "abc", "1E+400", "21474836.48", "1 234"})
        EXPECT_FALSE(parseStoredNumber(bad).hundredths) << bad;
}

TEST(TableRules, BalancesFromDateAndNumberCells)
{
    // Row 4 is read day first, as 3 January. No row gives 2 January, so the balances of the 1st
    // are repeated for it; the missing sheet row 3 is no fault.
    Table t =
        sheet("balances-1995",
              {balanceHeader(),
               {2, {day(0, {1995, 1, 1}), num(1, "311.34"), num(2, "-2.0000000000000001E-2")}},
               {4, {text(0, "3/1/1995"), num(1, "1234.5"), text(2, "12.345")}},
               {5, {day(0, {1995, 1, 4}), num(1, "1"), num(2, "2")}}});
    Outcome o = balances(t, 1995);
    // The message after << is evaluated only when the assertion fails, so lines[0] is not touched
    // while the list is empty.
    ASSERT_FALSE(o.problems.any()) << o.problems.lines[0];
    ASSERT_EQ(o.files.size(), 1u);
    EXPECT_EQ(o.files[0].name, "sav1995.dat");
    EXPECT_EQ(o.files[0].bytes, test::bigEndian({31134, -2, 31134, -2, 123450, 1235, 100, 200}));
    // Only 12.345, stored as 1235, counts as rounded; the binary noise in -0.02 does not.
    EXPECT_EQ(o.reading.rounded, 1);
}

// A cell and the one message its fault gives, as far as the message goes.
struct Fault {
    Cell cell;
    const char* message;
};

// Checks the balances of 1995 with the rows made from each fault's cell after the header.
template <typename Rows> void expectFaults(std::span<const Fault> faults, Rows rows)
{
    for (const Fault& f : faults) {
        std::vector<TableRow> all = rows(f.cell);
        // The header goes in here, so the callback supplies data rows only.
        all.insert(all.begin(), balanceHeader());
        Outcome o = balances(sheet("balances-1995", all), 1995);
        // Exactly one message: a bad cell must not set off further complaints about its row.
        ASSERT_EQ(o.problems.lines.size(), 1u) << f.message;
        // rfind from position 0 can match only at the start, so this tests for a prefix and leaves
        // the rest of the message open.
        EXPECT_EQ(o.problems.lines[0].rfind(f.message, 0), 0u) << o.problems.lines[0];
    }
}

TEST(TableRules, BadCellsAreNamedByTheirPlace)
{
    const Fault cases[] = {
        {text(1, "n/a"), "household.ods:balances-1995!B12: husband: 'n/a': not an amount"},
        {error(1, "#DIV/0!"), "household.ods:balances-1995!B12: husband: '#DIV/0!' is an error "
                              "value"},
        {formula(1), "household.ods:balances-1995!B12: husband: a formula without a stored "
                     "value: open the workbook in the spreadsheet and save it there"},
        {day(1, {1995, 1, 2}), "household.ods:balances-1995!B12: husband: '1995-01-02': a date, "
                               "not an amount"},
        {num(1, "1E+30"), "household.ods:balances-1995!B12: husband: '1E+30': does not fit"},
    };
    // The date and the wife's balance are good, so the cell under test is the only possible source
    // of a message. Its column 1 and the row number 12 make the B12 expected above.
    expectFaults(cases, [](const Cell& husband) {
        return std::vector<TableRow>{{12, {day(0, {1995, 1, 1}), husband, num(2, "1")}}};
    });
}

TEST(TableRules, BadDateCellsAreRefused)
{
    // A bare number is not taken for a date; the cell has to be of the date kind or hold text that
    // reads as one. A proper date must still fall in the year being imported.
    const Fault cases[] = {
        {error(0, "#VALUE!"), "household.ods:balances-1995!A3: '#VALUE!' is an error value"},
        {formula(0), "household.ods:balances-1995!A3: a formula without a stored value"},
        {num(0, "34700"), "household.ods:balances-1995!A3: '34700' is not a date"},
        {day(0, {1996, 1, 2}), "household.ods:balances-1995!A3: 1996-01-02 is not in 1995"},
        {text(0, "2/1/96"), "household.ods:balances-1995!A3: '2/1/96': a two-digit year must "
                            "be 95"},
    };
    // After a first row of 1 January, which the date must follow.
    expectFaults(cases, [](const Cell& date) {
        return std::vector<TableRow>{{2, {day(0, {1995, 1, 1}), num(1, "1"), num(2, "1")}},
                                     {3, {date, num(1, "1"), num(2, "1")}}};
    });
}

TEST(TableRules, ASheetsMissingCellsAreBlank)
{
    // A sheet's row leaves blank cells out: the wife's balance is missing, not a short row.
    Table t = sheet("balances-1991", {balanceHeader(), {5, {day(0, {1991, 1, 1}), num(1, "1")}}});
    Outcome o = balances(t, 1991);
    ASSERT_EQ(o.problems.lines.size(), 1u);
    EXPECT_EQ(o.problems.lines[0], "household.ods:balances-1991!C5: wife: no balance");

    // In the series, a missing cell ends its column; a year may be a number cell.
    Table s = sheet("series", {seriesHeader(),
                               {2, {num(0, "1966"), num(1, "1"), num(2, "2")}},
                               {3, {num(0, "1967"), num(1, "3")}},
                               {7, {text(0, "1968"), num(1, "5"), text(2, "")}}});
    Outcome so = series(s);
    ASSERT_FALSE(so.problems.any()) << so.problems.lines[0];
    ASSERT_EQ(so.files.size(), 2u);
    EXPECT_EQ(so.files[0].bytes, test::bigEndian({100, 300, 500}));
    EXPECT_EQ(so.files[1].bytes, test::bigEndian({200}));
}

TEST(TableRules, SeriesFaultsNameTheirCells)
{
    // A fault does not stop the import: the error value in row 2 and the wrong year in row 3 are
    // both reported, in row order.
    Table s = sheet("series", {seriesHeader(),
                               {2, {num(0, "1966"), num(1, "1"), error(2, "#REF!")}},
                               {3, {num(0, "1967.5"), num(1, "3")}}});
    Outcome o = series(s);
    ASSERT_EQ(o.problems.lines.size(), 2u);
    EXPECT_EQ(o.problems.lines[0],
              "household.ods:series!C2: incwif 1966: '#REF!' is an error value");
    EXPECT_EQ(
        o.problems.lines[1].rfind("household.ods:series!A3: year '1967.5' where 1967 is due", 0),
        0u)
        << o.problems.lines[1];
}

} // namespace
} // namespace hl::tool
