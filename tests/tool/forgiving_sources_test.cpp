// Sources as people lay them out, in each form alike (a folder of CSV, an ODS and an XLSX
// workbook, all written here): headers in any case and spacing, below title rows and right of
// blank columns, notes and totals beside and below the table, sheet and file names written
// loosely. Each holds the sample's figures and imports to the sample's data files, byte for
// byte; what comes close to a source without being one is named, and what cannot be read is
// refused.
#include "tool.h"

#include "support/workbooks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

namespace tooltest {
namespace {

using Grid = std::vector<std::vector<std::string>>;

enum class Form { csv, ods, xlsx };

struct Sheet {
    std::string name; // the sheet's name; the CSV file is NAME.csv
    Grid rows;        // an empty text is a blank cell
};

Grid csvGrid(const std::string& text)
{
    Grid rows;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        rows.emplace_back();
        for (std::size_t from = 0;;) {
            std::size_t cut = line.find(',', from);
            rows.back().push_back(line.substr(from, cut - from));
            if (cut == std::string::npos) break;
            from = cut + 1;
        }
    }
    return rows;
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : std::string(1, c);
    return out;
}

const std::regex isoDate("[0-9]{4}-[0-9]{2}-[0-9]{2}");
const std::regex number("-?[0-9]+(\\.[0-9]+)?");

std::string csvText(const Grid& rows)
{
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c)
            text += (c ? "," : "") +
                    (row[c].find(',') != std::string::npos ? '"' + row[c] + '"' : row[c]);
        text += '\n';
    }
    return text;
}

// Numbers as float cells and ISO dates as date cells, as a spreadsheet keeps them; a first
// row of one text spans three columns, as a merged title does.
std::string odsTable(const Sheet& sheet)
{
    std::string t = "<table:table table:name=\"" + escaped(sheet.name) + "\">";
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const auto& row = sheet.rows[r];
        t += "<table:table-row>";
        if (r == 0 && row.size() == 1) {
            t +=
                "<table:table-cell office:value-type=\"string\" table:number-columns-spanned=\"3\">"
                "<text:p>" +
                escaped(row[0]) +
                "</text:p></table:table-cell><table:covered-table-cell/>"
                "<table:covered-table-cell/></table:table-row>";
            continue;
        }
        for (const std::string& v : row) {
            if (v.empty())
                t += "<table:table-cell/>";
            else if (std::regex_match(v, isoDate))
                t += "<table:table-cell office:value-type=\"date\" office:date-value=\"" + v +
                     "\"><text:p>" + v + "</text:p></table:table-cell>";
            else if (std::regex_match(v, number))
                t += "<table:table-cell office:value-type=\"float\" office:value=\"" + v +
                     "\"><text:p>" + v + "</text:p></table:table-cell>";
            else
                t += "<table:table-cell office:value-type=\"string\"><text:p>" + escaped(v) +
                     "</text:p></table:table-cell>";
        }
        t += "</table:table-row>";
    }
    return t + "</table:table>";
}

// Numbers as number cells, every other text (dates among them) as an inline string.
std::string xlsxRows(const Grid& rows)
{
    std::string out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string n = std::to_string(r + 1);
        out += "<row r=\"" + n + "\">";
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const std::string& v = rows[r][c];
            const std::string place = std::string(1, static_cast<char>('A' + c % 26));
            const std::string ref =
                (c >= 26 ? std::string(1, static_cast<char>('A' + c / 26 - 1)) : std::string()) +
                place + n;
            if (v.empty()) continue;
            if (std::regex_match(v, number))
                out += "<c r=\"" + ref + "\"><v>" + v + "</v></c>";
            else
                out +=
                    "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + escaped(v) + "</t></is></c>";
        }
        out += "</row>";
    }
    return out;
}

// The sheets as the form holds them: files in the folder src, or the workbook src.
std::string write(Form form, const std::string& src, const std::vector<Sheet>& sheets)
{
    if (form == Form::csv) {
        makeFolder(src);
        for (const Sheet& s : sheets) writeFile(src + "/" + s.name + ".csv", csvText(s.rows));
    } else if (form == Form::ods) {
        std::string tables;
        for (const Sheet& s : sheets) tables += odsTable(s);
        hl::test::makeOds(src, tables);
    } else {
        std::vector<hl::test::XlsxSheet> parts;
        for (const Sheet& s : sheets) parts.push_back({s.name, xlsxRows(s.rows)});
        hl::test::makeXlsxSheets(src, parts);
    }
    return src;
}

const char* nameOf(Form form)
{
    return form == Form::csv ? "csv" : form == Form::ods ? "ods" : "xlsx";
}

using Files = std::map<std::string, std::string>;

// The names of the files that differ between the two folders' contents, or are in one only:
// empty when they are the same, byte for byte.
std::string differences(const Files& got, const Files& want)
{
    std::string names;
    for (const auto& [name, bytes] : want)
        if (!got.count(name) || got.at(name) != bytes) names += " " + name;
    for (const auto& [name, bytes] : got)
        if (!want.count(name)) names += " +" + name;
    return names;
}

std::string sampleSource(const std::string& name)
{
    return readFile(std::string(HL_SAMPLE) + "/" + name);
}

// The data files that the sample's own sources of these names make.
Files sampleFiles(const ScratchFolder& s, const std::vector<std::string>& names)
{
    makeFolder(s.path("plain"));
    for (const std::string& n : names) writeFile(s.path("plain/" + n), sampleSource(n));
    Outcome r = runTool({"import", s.path("plain"), s.path("plain-data")});
    EXPECT_EQ(r.status, 0) << r.err;
    return contents(s.path("plain-data"));
}

// The grid moved right by columns blank columns, with rows above it.
Grid placed(Grid rows, int columns, const Grid& above)
{
    for (auto& row : rows) row.insert(row.begin(), static_cast<std::size_t>(columns), "");
    rows.insert(rows.begin(), above.begin(), above.end());
    return rows;
}

// The sample's series and three years of balances, laid out as a household might: a title
// and a blank row above, a blank column before, headers in other cases and with spaces,
// notes and totals beside, a total row below; sheet names written loosely.
std::vector<Sheet> looseHousehold()
{
    Grid series = csvGrid(sampleSource("series.csv"));
    for (std::string& h : series[0]) h[0] = static_cast<char>(std::toupper(h[0]));
    series[0][1] = " INC_ME ";
    series[0].push_back("Notes");
    series[1].push_back("the year we married");
    series.push_back({"Average"});
    std::vector<Sheet> sheets{{"Series", placed(series, 1, {{"Our household, 1966 to 2000"}, {}})}};
    const struct {
        int year;
        const char* name;
    } years[] = {{1991, "Balances 1991"}, {1992, "balances_1992"}, {1993, "balances-1993.csv"}};
    for (const auto& y : years) {
        Grid rows = csvGrid(sampleSource("balances-" + std::to_string(y.year) + ".csv"));
        rows[0] = {"Date", "husband ", " WIFE", "", "total", "notes"};
        rows[1].insert(rows[1].end(), {"", "1731.34", "opening balances"});
        rows.push_back({"TOTAL", "", "", "", "", "not a sum of balances"});
        sheets.push_back({y.name, placed(rows, 2, {{"Current accounts"}})});
    }
    return sheets;
}

const std::vector<std::string> looseNames{"series.csv", "balances-1991.csv", "balances-1992.csv",
                                          "balances-1993.csv"};

TEST(ForgivingSources, LooseLayoutImportsAsTheSampleInEveryForm)
{
    for (Form form : {Form::csv, Form::ods, Form::xlsx}) {
        SCOPED_TRACE(nameOf(form));
        ScratchFolder s;
        const auto want = sampleFiles(s, looseNames);
        std::string src = s.path(std::string("household.") + nameOf(form));
        write(form, src, looseHousehold());
        Outcome r = runTool({"import", src, s.path("data")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(differences(contents(s.path("data")), want), "");
        // One note for the columns beside each table and one for each total row, at the
        // places the source gives them (the CSV file's lines, the sheet's rows).
        auto place = [&](const std::string& sheet, int row) {
            return form == Form::csv ? src + "/" + sheet + ".csv:" + std::to_string(row)
                                     : src + ":" + sheet + "!" + std::to_string(row);
        };
        EXPECT_NE(r.err.find(place("Series", 3) + ": columns left alone: 'Notes'\n"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(place("Series", 39) + ": the row 'Average' left alone\n"),
                  std::string::npos)
            << r.err;
        for (const char* sheet : {"Balances 1991", "balances_1992", "balances-1993.csv"})
            EXPECT_NE(r.err.find(place(sheet, 2) + ": columns left alone: 'total', 'notes'\n"),
                      std::string::npos)
                << sheet << "\n"
                << r.err;
        for (const char* alone : {"sheets left alone", "files left alone"})
            EXPECT_EQ(r.err.find(alone), std::string::npos) << r.err;
    }
}

// The key that export writes beside the sources, as its sheet or as the CSV a spreadsheet
// saves of it, is passed over without a word; so is a sheet of any other name, but named.
TEST(ForgivingSources, KeyIsPassedOverAndOtherSheetsNamedWithTheirClosestSource)
{
    const Grid key{{"code", "page", "item"}, {"inc_me", "Income", "Husband's income"}};
    const Grid year = csvGrid(sampleSource("balances-1992.csv"));
    for (Form form : {Form::csv, Form::ods, Form::xlsx}) {
        SCOPED_TRACE(nameOf(form));
        ScratchFolder s;
        const auto want = sampleFiles(s, {"balances-1992.csv"});
        std::vector<Sheet> sheets{{"balances-1992", year},
                                  {"key", key},
                                  {"Notes", {{"x"}}},
                                  {"Balance 1991", year},
                                  {"balances 1992 old", year}};
        if (form == Form::csv) sheets.push_back({"household-key", key});
        std::string src = write(form, s.path(std::string("h.") + nameOf(form)), sheets);
        Outcome r = runTool({"import", src, s.path("data")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(differences(contents(s.path("data")), want), "");
        const std::string said =
            form == Form::csv
                ? src + ": files left alone: 'Balance 1991.csv' (closest to balances-1991.csv, "
                        "which no file holds), 'Notes.csv', 'balances 1992 old.csv' (closest to "
                        "balances-1992.csv)\n"
                : src + ": sheets left alone: 'Notes', 'Balance 1991' (closest to balances-1991, "
                        "which no sheet holds), 'balances 1992 old' (closest to balances-1992)\n";
        EXPECT_EQ(r.err, said);
    }
}

TEST(ForgivingSources, NamesAreFoldedAlikeAndTwoForOneSourceRefused)
{
    const Grid year = csvGrid(sampleSource("balances-1991.csv"));
    struct Case {
        std::vector<std::string> names; // the sheets (or CSV files) holding the year
        Form form;
        std::string said; // after SRC: on the error stream; "" for an import
    };
    const Case cases[] = {
        {{" BALANCES  1991 "}, Form::ods, ""},
        {{"Balances_1991"}, Form::xlsx, ""},
        {{"balances-1991.csv"}, Form::xlsx, ""},
        {{"Household - Balances 1991"}, Form::csv, ""},
        {{"Balances 1991", "balances_1991"},
         Form::ods,
         ": two sheets for one source: 'Balances 1991' and 'balances_1991'"},
        {{"balances-1991.csv", "balances-1991"},
         Form::xlsx,
         ": two sheets for one source: 'balances-1991.csv' and 'balances-1991'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names[0] + " as " + nameOf(c.form));
        ScratchFolder s;
        const auto want = sampleFiles(s, {"balances-1991.csv"});
        std::vector<Sheet> sheets;
        for (const std::string& n : c.names) sheets.push_back({n, year});
        std::string src = write(c.form, s.path(std::string("h.") + nameOf(c.form)), sheets);
        makeFolder(s.path("data"));
        writeFile(s.path("data/inc_me.dat"), "old");
        const auto before = snapshot(s.path("data"));
        Outcome r = runTool({"import", src, s.path("data")});
        if (c.said.empty()) {
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
            auto got = contents(s.path("data"));
            got.erase("inc_me.dat");
            EXPECT_EQ(differences(got, want), "");
        } else {
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, src + c.said + "\n");
            EXPECT_EQ(snapshot(s.path("data")), before);
        }
    }
    // In a folder, a loose name and a plain one are two files for one source.
    ScratchFolder s;
    std::string src =
        write(Form::csv, s.path("src"), {{"Balances 1991", year}, {"balances-1991", year}});
    Outcome r = runTool({"import", src, s.path("data")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, src + "/Balances 1991.csv: and " + src +
                         "/balances-1991.csv are each the source balances-1991.csv: keep one\n");
}

// What the forgiving reading does not take is refused at its cell, in each form.
TEST(ForgivingSources, WhatIsNoHeaderNoteOrTotalIsRefused)
{
    struct Case {
        const char* what;
        std::string sheet;
        Grid rows;
        std::string place; // after SRC: or SRC/SHEET.csv:, the CSV's and the sheet's alike
        std::string said;
    };
    const Grid good{{"date", "husband", "wife"}, {"1991-01-01", "1", "2"}};
    auto with = [&](Grid rows, std::vector<std::string> last) {
        rows.push_back(std::move(last));
        return rows;
    };
    const Case cases[] = {
        {"a text row that is no total", "balances-1991", with(good, {"Subtotal", "1", "2"}), "3",
         "'Subtotal' is not a date (D/M/Y, M/D/Y or Y/M/D, such as 31/1/1991, 1991-01-31 or "
         "31.1.91, or with an English month: 31-Jan-91, Jan 31, 1991)"},
        {"a total that is not the last row", "balances-1991",
         with(with(good, {"Total", "1", "2"}), {"1991-01-05", "1", "2"}), "3",
         "'Total' is not a date (D/M/Y, M/D/Y or Y/M/D, such as 31/1/1991, 1991-01-31 or 31.1.91, "
         "or with an English month: 31-Jan-91, Jan 31, 1991)"},
        {"a value left of the header",
         "balances-1991",
         {{"", "date", "husband", "wife"}, {"7", "1991-01-01", "1", "2"}},
         "2",
         "'7': a value left of the header's first column"},
        {"no header in any row",
         "balances-1991",
         {{"Accounts"}, {"date", "wife", "husband"}},
         "1",
         "missing header: the first row must be 'date,husband,wife'"},
        {"a mistyped series name at the right",
         "series",
         {{"year", "inc_me", "incwife"}, {"1966", "1", "2"}},
         "1",
         "unknown column 'incwife': columns are series file names without .dat, such as inc_me"},
    };
    for (const Case& c : cases)
        for (Form form : {Form::csv, Form::ods, Form::xlsx}) {
            SCOPED_TRACE(std::string(c.what) + " in " + nameOf(form));
            ScratchFolder s;
            std::string src =
                write(form, s.path(std::string("h.") + nameOf(form)), {{c.sheet, c.rows}});
            Outcome r = runTool({"import", src, s.path("data")});
            EXPECT_EQ(r.status, 2);
            std::string first = r.err.substr(0, r.err.find('\n'));
            std::string where = form == Form::csv ? src + "/" + c.sheet + ".csv:" + c.place
                                                  : src + ":" + c.sheet + "!";
            EXPECT_EQ(first.rfind(where, 0), 0u) << first;
            EXPECT_NE(first.find(": " + c.said), std::string::npos) << first;
            EXPECT_FALSE(std::filesystem::exists(s.path("data")));
        }
}

// Amounts a workbook holds as text take their decimal mark as a CSV file's do, over the whole
// workbook: proved by an amount that reads one way only, else refused at the first amount the
// two marks read as different figures, naming the options.
TEST(ForgivingSources, TextAmountsInAWorkbookTakeTheMarkTheyProve)
{
    struct Case {
        Grid series;
        std::vector<std::string> options;
        std::vector<std::int32_t> incMe; // empty: refused
    };
    const Case cases[] = {
        {{{"year", "inc_me", "elekwh"}, {"1966", "1304,86", "2,258"}}, {}, {130486}},
        {{{"year", "inc_me", "elekwh"}, {"1966", "1,305", "2,258"}}, {}, {}},
        {{{"year", "inc_me", "elekwh"}, {"1966", "1,305", "2,258"}}, {"--decimal", "."}, {130500}},
        {{{"year", "inc_me", "elekwh"}, {"1966", "1,305", "2,258"}}, {"--decimal", ","}, {131}},
    };
    for (const Case& c : cases)
        for (Form form : {Form::ods, Form::xlsx}) {
            SCOPED_TRACE(c.series[1][1] + " in " + nameOf(form));
            ScratchFolder s;
            std::string src =
                write(form, s.path(std::string("h.") + nameOf(form)), {{"series", c.series}});
            std::vector<std::string> args{"import"};
            args.insert(args.end(), c.options.begin(), c.options.end());
            args.insert(args.end(), {src, s.path("data")});
            Outcome r = runTool(args);
            if (c.incMe.empty()) {
                EXPECT_EQ(r.status, 2);
                EXPECT_EQ(r.err, src + ":series!B2: the decimal mark: '1,305' reads as 1305.00 "
                                       "with a decimal point and as 1,31 rounded to the cent "
                                       "with a decimal comma, and no amount of the file settles "
                                       "which: say which with import --decimal , or --decimal .\n");
                continue;
            }
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(valuesOf(readFile(s.path("data/inc_me.dat"))), c.incMe);
        }
}

// The grid with a first column of the rows' numbers under the header given, counting from.
Grid numbered(Grid rows, const std::string& header, int from)
{
    rows[0].insert(rows[0].begin(), header);
    for (std::size_t r = 1; r < rows.size(); ++r)
        rows[r].insert(rows[r].begin(), std::to_string(from + static_cast<int>(r) - 1));
    return rows;
}

// pandas writes its index, and R its row names, as a first column under an empty header (or
// "Unnamed: 0", when pandas read such a file back): passed over with a note in every form,
// counting from 0 or from 1. A column that counts from anywhere else is still refused.
TEST(ForgivingSources, RowNumbersBesideTheTableArePassedOver)
{
    const struct {
        std::string header;
        int from;
    } cases[] = {{"", 0}, {"", 1}, {"Unnamed: 0", 0}, {"Unnamed: 0", 1}};
    for (const auto& c : cases)
        for (Form form : {Form::csv, Form::ods, Form::xlsx}) {
            SCOPED_TRACE("'" + c.header + "' from " + std::to_string(c.from) + " in " +
                         nameOf(form));
            ScratchFolder s;
            const auto want = sampleFiles(s, {"series.csv", "balances-1991.csv"});
            std::string src =
                write(form, s.path(std::string("h.") + nameOf(form)),
                      {{"series", numbered(csvGrid(sampleSource("series.csv")), c.header, c.from)},
                       {"balances-1991",
                        numbered(csvGrid(sampleSource("balances-1991.csv")), c.header, c.from)}});
            Outcome r = runTool({"import", src, s.path("data")});
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(differences(contents(s.path("data")), want), "");
            for (const char* sheet : {"series", "balances-1991"}) {
                const std::string place =
                    form == Form::csv ? src + "/" + sheet + ".csv:1" : src + ":" + sheet + "!A1";
                EXPECT_NE(r.err.find(place +
                                     ": the rows' numbers beside the table, counting from " +
                                     std::to_string(c.from) + ", passed over\n"),
                          std::string::npos)
                    << r.err;
            }
        }
    ScratchFolder s;
    std::string src =
        write(Form::csv, s.path("src"),
              {{"balances-1991", numbered(csvGrid(sampleSource("balances-1991.csv")), "", 2)}});
    Outcome r = runTool({"import", src, s.path("data")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
              src + "/balances-1991.csv:2: '2': a value left of the header's first column");
}

// The grid's rows below the header in reverse, as a statement newest first lists them.
Grid newestFirst(Grid rows)
{
    std::reverse(rows.begin() + 1, rows.end());
    return rows;
}

// The grid's rows below the header each written twice, as an export that repeats them.
Grid twice(const Grid& rows)
{
    Grid out{rows[0]};
    for (std::size_t r = 1; r < rows.size(); ++r) out.insert(out.end(), 2, rows[r]);
    return out;
}

// A bank's order: newest first, read oldest first; a row repeating the one before left out;
// each with a note at the place it stands, in every form. Two different rows for one day are
// refused, saying which one the file must keep.
TEST(ForgivingSources, BankOrderIsReadOldestFirst)
{
    const Grid year = csvGrid(sampleSource("balances-1991.csv"));
    const Grid series = csvGrid(sampleSource("series.csv"));
    const int rows = static_cast<int>(year.size()) - 1;
    const struct {
        const char* about;
        Grid balances, series;
        std::vector<std::string> notes; // after the place of the table's header or row
    } cases[] = {
        {"newest first",
         newestFirst(year),
         series,
         {"1: the dates decrease, newest first: read oldest first\n"}},
        {"each row twice",
         twice(year),
         series,
         {"3: the same as the row before, left out, and " + std::to_string(rows - 1) +
          " more rows so\n"}},
        {"newest first, each twice",
         twice(newestFirst(year)),
         newestFirst(series),
         {"3: the same as the row before, left out, and " + std::to_string(rows - 1) +
              " more rows so\n",
          "1: the dates decrease, newest first: read oldest first\n",
          "1: the years decrease, newest first: read oldest first\n"}},
    };
    for (const auto& c : cases)
        for (Form form : {Form::csv, Form::ods, Form::xlsx}) {
            SCOPED_TRACE(std::string(c.about) + " in " + nameOf(form));
            ScratchFolder s;
            const auto want = sampleFiles(s, {"series.csv", "balances-1991.csv"});
            std::string src = write(form, s.path(std::string("h.") + nameOf(form)),
                                    {{"series", c.series}, {"balances-1991", c.balances}});
            Outcome r = runTool({"import", src, s.path("data")});
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(differences(contents(s.path("data")), want), "");
            for (const std::string& note : c.notes) {
                const std::string sheet =
                    note.find("years") != std::string::npos ? "series" : "balances-1991";
                const std::string place =
                    form == Form::csv ? src + "/" + sheet + ".csv:" : src + ":" + sheet + "!";
                EXPECT_NE(r.err.find(place + note), std::string::npos) << note << r.err;
            }
        }
    ScratchFolder s;
    std::string src = write(Form::csv, s.path("src"),
                            {{"balances-1991",
                              {{"date", "husband", "wife"},
                               {"1991-01-03", "1", "2"},
                               {"1991-01-01", "1", "2"},
                               {"1991-01-01", "1", "3"}}}});
    Outcome r = runTool({"import", src, s.path("data")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(src + "/balances-1991.csv:3: 1991-01-01: a second row for 1991-01-01: "
                               "one row per day (the day's last balance)\n"),
              std::string::npos)
        << r.err;
}

// The serial number a spreadsheet stores for an ISO date: days since 30 December 1899.
std::string serialOf(const std::string& iso)
{
    using namespace std::chrono;
    const year_month_day d{year{std::stoi(iso.substr(0, 4))},
                           month{static_cast<unsigned>(std::stoi(iso.substr(5, 2)))},
                           day{static_cast<unsigned>(std::stoi(iso.substr(8, 2)))}};
    return std::to_string((sys_days{d} - sys_days{1899y / December / 30}).count());
}

// Dates that lost their format in a workbook: numbers, or digits as text (the format "@"),
// each a day of the sheet's year, read as the days they count, with a note; years typed as
// dates in the series sheet give their years.
TEST(ForgivingSources, WorkbookDatesWithoutTheirFormat)
{
    Grid year = csvGrid(sampleSource("balances-1991.csv"));
    for (std::size_t r = 1; r < year.size(); ++r)
        if (!year[r][0].empty()) year[r][0] = serialOf(year[r][0]);
    Grid series = csvGrid(sampleSource("series.csv"));
    for (std::size_t r = 1; r < series.size(); ++r)
        if (!series[r][0].empty()) series[r][0] += "-01-01";
    for (Form form : {Form::ods, Form::xlsx}) {
        SCOPED_TRACE(nameOf(form));
        ScratchFolder s;
        const auto want = sampleFiles(s, {"series.csv", "balances-1991.csv"});
        std::vector<Sheet> sheets{{"balances-1991", year}};
        // Only the ODS writer here makes date cells of ISO dates.
        if (form == Form::ods) sheets.push_back({"series", series});
        std::string src = write(form, s.path(std::string("h.") + nameOf(form)), sheets);
        Outcome r = runTool({"import", src, s.path("data")});
        ASSERT_EQ(r.status, 0) << r.err;
        auto got = contents(s.path("data"));
        if (form == Form::xlsx)
            for (const auto& [name, bytes] : want)
                if (name.rfind("sav", 0) != 0) got[name] = bytes;
        EXPECT_EQ(differences(got, want), "");
        EXPECT_NE(r.err.find(src + ":balances-1991!A2: the dates are numbers without a date "
                                   "format: read as the days they count\n"),
                  std::string::npos)
            << r.err;
    }
    // Digits as text, under "@".
    ScratchFolder s;
    std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>date</t></is></c><c "
                       "r=\"B1\" t=\"inlineStr\"><is><t>husband</t></is></c><c r=\"C1\" "
                       "t=\"inlineStr\"><is><t>wife</t></is></c></row>";
    for (int d = 0; d < 3; ++d) {
        const std::string n = std::to_string(d + 2);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>" +
                std::to_string(33239 + d) + "</t></is></c><c r=\"B" + n + "\"><v>" +
                std::to_string(d) + "</v></c><c r=\"C" + n + "\"><v>7</v></c></row>";
    }
    hl::test::makeXlsx(s.path("h.xlsx"), "balances-1991", rows);
    Outcome r = runTool({"import", s.path("h.xlsx"), s.path("data")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(valuesOf(readFile(s.path("data/sav1991.dat"))),
              (std::vector<std::int32_t>{0, 700, 100, 700, 200, 700}));
    // A number that is no day of the year is refused as before.
    rows.replace(rows.find("33241"), 5, "33239000");
    hl::test::makeXlsx(s.path("h.xlsx"), "balances-1991", rows);
    r = runTool({"import", s.path("h.xlsx"), s.path("data2")});
    EXPECT_EQ(r.status, 2);
}

// A flat OpenDocument spreadsheet, one XML file with the styles beside the body, reads as the
// same sheets in an .ods do; so does a .fods named otherwise, known by its content.
TEST(ForgivingSources, FlatOdsImportsAsTheSample)
{
    std::string body;
    for (const Sheet& sheet : looseHousehold()) body += odsTable(sheet);
    const std::string fods =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
        R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
        R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3" )"
        R"(office:mimetype="application/vnd.oasis.opendocument.spreadsheet">)"
        R"(<office:styles><style:style style:name="Default" style:family="table-cell"/>)"
        R"(</office:styles><office:body><office:spreadsheet>)" +
        body + "</office:spreadsheet></office:body></office:document>";
    for (const char* name : {"household.fods", "household.xml"}) {
        ScratchFolder s;
        const auto want = sampleFiles(s, looseNames);
        writeFile(s.path(name), fods);
        Outcome r = runTool({"import", s.path(name), s.path("data")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(differences(contents(s.path("data")), want), "");
    }
    // Cut short, it is refused as XML that is not well-formed, naming the file.
    ScratchFolder s;
    writeFile(s.path("cut.fods"), fods.substr(0, fods.size() / 2));
    Outcome r = runTool({"import", s.path("cut.fods"), s.path("data")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind(s.path("cut.fods") + ": not well-formed XML", 0), 0u) << r.err;
}

// Workbooks the data libraries wrote themselves (tests/fixtures/writers/make.py): XlsxWriter's
// dates as numbers without a format, as dates, and every cell as text in German conventions;
// odfpy's date cells; pandas' to_csv and to_excel of its DataFrames with their defaults (the
// index beside each table), the balances newest first. And what R writes (make.R there):
// write.csv and write.csv2 with their row names under an empty quoted header, openxlsx's
// write.xlsx with rowNames = TRUE, its row names as text and its dates as mm/dd/yyyy. Each
// imports to the sample's data files, byte for byte.
TEST(ForgivingSources, WhatDataLibrariesWriteImportsAsTheSample)
{
    const std::string writers = std::string(HL_WORKBOOKS) + "/../writers/";
    const std::vector<std::string> names{
        "series.csv",        "balances-1991.csv", "balances-1992.csv", "balances-1993.csv",
        "balances-1994.csv", "balances-1995.csv", "balances-1996.csv", "balances-1997.csv",
        "balances-1998.csv", "balances-1999.csv", "balances-2000.csv", "balances-2001.csv"};
    const struct {
        const char* file;
        const char* note; // a line the error stream holds, after FILE:
    } cases[] = {
        {"xlsxwriter-numbers.xlsx",
         "balances-1991!A2: the dates are numbers without a date format: read as the days they "
         "count\n"},
        {"xlsxwriter-dates.xlsx", "balances-1991!243: the row 'Total' left alone\n"},
        {"xlsxwriter-text.xlsx", ""},
        {"odfpy.ods", ""},
        {"pandas", "/balances-1991.csv:1: the dates decrease, newest first: read oldest first\n"},
        {"pandas", "/series.csv:1: the rows' numbers beside the table, counting from 0, passed "
                   "over\n"},
        {"pandas.xlsx", "balances-1991!A1: the rows' numbers beside the table, counting from 0, "
                        "passed over\n"},
        {"r-write.csv", "/balances-2001.csv:1: the rows' numbers beside the table, counting "
                        "from 1, passed over\n"},
        {"r-write.csv2", "/series.csv:1: the rows' numbers beside the table, counting from 1, "
                         "passed over\n"},
        {"openxlsx.xlsx", "series!A1: the rows' numbers beside the table, counting from 1, "
                          "passed over\n"},
    };
    ScratchFolder s;
    const auto want = sampleFiles(s, names);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string data = s.path(std::string("data-") + c.file);
        Outcome r = runTool({"import", writers + c.file, data});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(differences(contents(data), want), "");
        if (*c.note) {
            const std::string note = c.note[0] == '/' ? c.note : ":" + std::string(c.note);
            EXPECT_NE(r.err.find(writers + c.file + note), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
    }
}

} // namespace
} // namespace tooltest
