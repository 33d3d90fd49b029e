// import of CSV as spreadsheets save it "as shown" in the conventions of their countries:
// separators, decimal marks, currency signs, grouping, negatives, date forms and the day/month
// order, and the line that counts the amounts rounded to the cent.
#include "tool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>

namespace tooltest {
namespace {

// These signs are macros holding UTF-8 bytes because the compiler joins neighbouring string
// literals, which it would not do with constants. Keeping them as separate literals also ends the
// hex escape: written in one literal, \xA3 followed by the digit 1 would be read as one longer
// escape.
#define NBSP "\xC2\xA0"
#define NNBSP "\xE2\x80\xAF"
#define POUND "\xC2\xA3"
#define EURO "\xE2\x82\xAC"
#define MINUS "\xE2\x88\x92"

// One table row: text is saved under the name source, imported, and the one file dataFile is
// compared with values. Other files that the import writes are not looked at, such as that of
// elekwh in the last row.
struct Dialect {
    const char* saved;  // what saved it
    const char* source; // the file's name
    const char* text;
    const char* dataFile;
    // Amounts in hundredths, so 311.34 is 31134. A balance file has the husband's and then the
    // wife's figure for each day from 1 January; a series file has one figure a year from 1966.
    std::vector<std::int32_t> values;
};

// Found by GoogleTest through the namespace of Dialect; it makes a failure name the spreadsheet
// instead of dumping the struct.
void PrintTo(const Dialect& c, std::ostream* os) { *os << c.saved; }

struct Day {
    int day; // of the year, 1 January is 0
    std::int32_t husband, wife;
};

// The values of a balance file from the days given, each carried to the next.
std::vector<std::int32_t> carried(const std::vector<Day>& days)
{
    // The days must ascend and start at 0: the result has no place for days before the first
    // entry, and an entry whose successor is not later adds nothing.
    std::vector<std::int32_t> v;
    for (std::size_t i = 0; i < days.size(); ++i) {
        // Each entry lasts up to the day before the next, and the last one for a single day.
        // Entries for days 0 and 12 give the first pair 12 times and the second once, 13 pairs or
        // 26 values.
        int until = i + 1 < days.size() ? days[i + 1].day : days[i].day + 1;
        for (int d = days[i].day; d < until; ++d)
            v.insert(v.end(), {days[i].husband, days[i].wife});
    }
    return v;
}

// Several balance rows use a day above 12, such as 13/01/1991 or 1/31/1997, which leaves only one
// possible order of day and month. Without such a date the import could refuse the file as fitting
// both orders.
const Dialect dialects[] = {
    {"LibreOffice en-GB, currency cells", "balances-1991.csv",
     "date,husband,wife\n01/01/1991," POUND "311.34,\"" POUND "1,420.00\"\n"
     "13/01/1991,-" POUND "20.07,\"(" POUND "1,000.50)\"\n",
     "sav1991.dat", carried({{0, 31134, 142000}, {12, -2007, -100050}})},
    {"LibreOffice de-DE",
     "balances-1992.csv",
     "date;husband;wife\n01.01.1992;1.234,56 " EURO ";-20,07 " EURO "\n"
     "02.01.1992;\"1.000.000,00 " EURO "\";0,5\n",
     "sav1992.dat",
     {123456, -2007, 100000000, 50}},
    {"LibreOffice fr-FR, no-break spaces", "balances-1993.csv",
     "date;husband;wife\n01/01/1993;1" NNBSP "234,56" NBSP EURO ";-20,07" NBSP EURO "\n"
     "13/01/1993;1 000,00 " EURO ";(3,00 " EURO ")\n",
     "sav1993.dat", carried({{0, 123456, -2007}, {12, 100000, -300}})},
    {"Excel en-US as shown", "balances-1994.csv",
     "date,husband,wife\n1/1/1994,\"$1,234.56\",($20.07)\n1/13/1994,$0.00,-$5.00\n", "sav1994.dat",
     carried({{0, 123456, -2007}, {12, 0, -500}})},
    {"Excel, two-digit years", "balances-1995.csv",
     "date,husband,wife\n01/01/95,1,2\n02/01/95,3,4\n31/01/95,5,6\n", "sav1995.dat",
     carried({{0, 100, 200}, {1, 300, 400}, {30, 500, 600}})},
    {"Google Sheets, ISO dates",
     "balances-1996.csv",
     "date,husband,wife\n1996-01-01,\"$1,234.56\",-$20.07\n1996-01-02,\"\xC2\xA3"
     "1,000\",7\n",
     "sav1996.dat",
     {123456, -2007, 100000, 700}},
    {"tab-separated with a decimal point", "balances-1997.csv",
     "date\thusband\twife\n1/1/1997\t1,234.56\t-20.07\n1/2/1997\t0.5\t0.25\n"
     "1/31/1997\t1\t2\n",
     "sav1997.dat", carried({{0, 123456, -2007}, {1, 50, 25}, {30, 100, 200}})},
    {"tab-separated with a decimal comma",
     "balances-1998.csv",
     "date\thusband\twife\n01.01.1998\t1.234,56\t-20,07\n",
     "sav1998.dat",
     {123456, -2007}},
    {"trailing blank columns and blank rows",
     "balances-1999.csv",
     "date,husband,wife,,\n1999-01-01,1,2,,\n,,,,\n1999-01-02,3,4\n\n",
     "sav1999.dat",
     {100, 200, 300, 400}},
    {"Gnumeric as shown: dates year first, the minus sign U+2212",
     "balances-1991.csv",
     "date,husband,wife\n1991/01/01," MINUS "314.27,\"" POUND "1,420.00\"\n"
     "1991/1/2," MINUS POUND "20.07," POUND "0.50\n",
     "sav1991.dat",
     {-31427, 142000, -2007, 50}},
    {"Gnumeric de-DE: decimal commas quoted in a comma-separated file",
     "series.csv",
     "year,inc_me,incwif\n1966,\"1124,61\",\"1.304,86\"\n1967,0,\"-0,5\"\n",
     "inc_me.dat",
     {112461, 0}},
    {"a point in a semicolon file",
     "series.csv",
     "year;inc_me\n1966;1304.86\n1967;-7\n",
     "inc_me.dat",
     {130486, -700}},
    {"the accounting format as shown",
     "balances-1992.csv",
     "date,husband,wife\n1-Jan-92,$ -,$(314.27)\n2-Jan-92,$-,($20.07)\n"
     "3-Jan-92,\"$1,000.00 \",\" $ -   \"\n4-Jan-92," POUND " -,- " EURO "\n",
     "sav1992.dat",
     {0, -31427, 0, -2007, 100000, 0, 0, 0}},
    {"(...) with the currency sign after",
     "balances-1993.csv",
     "date;husband;wife\n01.01.1993;(20,07) " EURO ";" MINUS "1,00 " EURO "\n",
     "sav1993.dat",
     {-2007, -100}},
    {"LibreOffice nl-NL, da-DK and en-CA: dashes, day first or year first",
     "balances-1994.csv",
     "date,husband,wife\n1-1-1994,1,2\n02-01-1994,3,4\n94-1-3,5,6\n1994-1-4,7,8\n",
     "sav1994.dat",
     {100, 200, 300, 400, 500, 600, 700, 800}},
    {"LibreOffice ja-JP, hu-HU and de-DE: year first, dots and spaces",
     "balances-1995.csv",
     "date;husband;wife\n1995/01/01;1;2\n1995.01.02;3;4\n1995. 01. 03.;5;6\n4. 1. 95;7;8\n"
     "95/1/5;9;10\n",
     "sav1995.dat",
     {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}},
    {"month names in English",
     "balances-1996.csv",
     "date,husband,wife\n01 Jan 1996,1,2\n\"Jan 2, 1996\",3,4\n3-JAN-96,5,6\n"
     "4 January 1996,7,8\n",
     "sav1996.dat",
     {100, 200, 300, 400, 500, 600, 700, 800}},
    {"series with semicolons and quoted grouping",
     "series.csv",
     "\xEF\xBB\xBFyear;inc_me;elekwh\r\n1966;\"1.234,50 " EURO "\";3.000,5\r\n"
     "1967;(20,07);0\r\n",
     "inc_me.dat",
     {123450, -2007}},
};

// Empty on purpose: it only binds the Dialect parameter to the suite name.
class DialectTest : public ::testing::TestWithParam<Dialect> {};

// The empty error stream is part of the expectation: a dialect must be read without an error and
// without the line that counts rounded amounts.
TEST_P(DialectTest, ImportsTheFiguresShown)
{
    const Dialect& c = GetParam();
    ScratchFolder s;
    makeFolder(s.path("src"));
    writeFile(s.path("src/" + std::string(c.source)), c.text);
    // No data folder is made beforehand, so a successful import has to create it.
    Outcome r = runTool({"import", s.path("src"), s.path("data")});
    // ASSERT ends the test here on failure, before the lines below try to read a data file that
    // may not have been written.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(valuesOf(readFile(s.path("data/" + std::string(c.dataFile)))), c.values);
}

INSTANTIATE_TEST_SUITE_P(Spreadsheets, DialectTest, ::testing::ValuesIn(dialects));

// A locale's way of showing the sample's figures, as its spreadsheet saves them "as shown".
struct Locale {
    // Also names the locale's source and data folders, such as src-de-DE, so it must be unique in
    // the table and usable in a file name.
    const char* name;
    char separator;
    // A plain function pointer, which a lambda converts to only when it captures nothing.
    std::string (*date)(int y, int m, int d);
    // Gets the sign apart from the digits, because each locale places it differently: before the
    // currency sign, before the number, or as parentheses around the whole.
    std::string (*amount)(bool negative, const std::string& units, const std::string& cents);
};

// Units in groups of three, joined by the separator.
std::string grouped(const std::string& units, const std::string& separator)
{
    // Expects digits only, since a minus sign would be counted as one of them. The separator is a
    // string because a no-break space takes several bytes.
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Counts the digits still to come, so the groups line up from the right. For "1234567" the
        // separator goes in at i = 1, with 6 left, and at i = 4, with 3 left: 1,234,567. The test
        // i > 0 keeps it from leading when the length is itself a multiple of 3.
        if (i > 0 && (units.size() - i) % 3 == 0) out += separator;
        out += units[i];
    }
    return out;
}

// The text in double quotes, as a cell holding the separator is written.
std::string quotedCell(const std::string& text)
{
    // Quotes inside the text are not doubled, so the text must hold none.
    std::string out(1, '"');
    out += text;
    out += '"';
    return out;
}

std::string signed_(bool negative, const std::string& text)
{
    // The minus goes in front of whatever the text starts with, so a currency sign already in it
    // ends up after the minus.
    std::string out(negative ? "-" : "");
    out += text;
    return out;
}

// 05/01/1991 for 5 January 1991, as en-GB and fr-FR show dates.
std::string dayMonthYear(int y, int m, int d)
{
    // A four-digit year needs 10 characters and the closing null; snprintf never writes past the
    // size given.
    char t[16];
    std::snprintf(t, sizeof t, "%02d/%02d/%04d", d, m, y);
    return t;
}

// The order matters: the rows expected in TheSampleAsEachLocaleShowsItImportsToTheSameFiles are
// matched to these entries by index.
const Locale locales[] = {
    {"en-GB", ',', dayMonthYear,
     [](bool negative, const std::string& units, const std::string& cents) {
         // Quoted because the grouping comma is also this locale's cell separator. The two locales
         // that separate with semicolons can leave their amounts bare.
         return quotedCell(
             signed_(negative, std::string(POUND) + grouped(units, ",") + "." + cents));
     }},
    {"en-US", ',',
     [](int y, int m, int d) {
         // Neither month nor day is padded, so 3 January 1991 is 1/3/1991.
         return std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y);
     },
     [](bool negative, const std::string& units, const std::string& cents) {
         // Parentheses stand for the minus and enclose the currency sign too: -1234.07 becomes
         // ($1,234.07).
         std::string shown = std::string("$") + grouped(units, ",") + "." + cents;
         return quotedCell(negative ? std::string("(") + shown + ")" : shown);
     }},
    {"de-DE", ';',
     [](int y, int m, int d) {
         char t[16];
         // Two digits of the year, 91 for 1991, so the import has to fill in the century.
         std::snprintf(t, sizeof t, "%02d.%02d.%02d", d, m, y % 100);
         return std::string(t);
     },
     [](bool negative, const std::string& units, const std::string& cents) {
         return signed_(negative, grouped(units, ".") + "," + cents + " " EURO);
     }},
    {"fr-FR", ';', dayMonthYear,
     [](bool negative, const std::string& units, const std::string& cents) {
         // Uses two different spaces: the narrow one between groups of digits, the ordinary
         // no-break space before the euro sign.
         return signed_(negative, grouped(units, NNBSP) + "," + cents + NBSP EURO);
     }},
};

// A cell of the sample's sources as the locale shows it: dates and amounts, names as they are.
std::string shown(const Locale& l, const std::string& cell)
{
    int y, m, d;
    // The length is tested because sscanf reports three numbers whatever follows them. The numbers
    // are used only when all three were read, so they need no starting values.
    if (cell.size() == 10 && std::sscanf(cell.c_str(), "%4d-%2d-%2d", &y, &m, &d) == 3)
        return l.date(y, m, d);
    // The decimal point is what marks an amount. Header names, years and whole numbers have none
    // and pass through unchanged, so a name with a point in it would be mistaken for an amount.
    std::size_t point = cell.find('.');
    if (point == std::string::npos || cell.empty()) return cell;
    bool negative = cell[0] == '-';
    // The bool counts as 0 or 1 and skips the minus sign. For "-1234.07" the point is at 5, so the
    // units are the 4 characters from position 1, "1234", and the cents are "07".
    return l.amount(negative, cell.substr(negative, point - negative), cell.substr(point + 1));
}

// Rewrites a plain comma-separated text cell by cell. It splits at every comma without regard to
// quotes, so cells must not contain one, and the text must end with a newline, which is what
// brings the outer loop to its end.
std::string inLocale(const Locale& l, const std::string& text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        at = end + 1;
        // The bound includes line.size() so that an empty last cell is kept: in "a," the second
        // cell starts at 2, which is the length. A blank line passes once and stays blank.
        for (std::size_t c = 0, i = 0; c <= line.size(); ++i) {
            std::size_t comma = std::min(line.find(',', c), line.size());
            // i is the number of the cell, so the separator comes before each cell except the
            // first.
            if (i) out += l.separator;
            out += shown(l, line.substr(c, comma - c));
            c = comma + 1;
        }
        out += '\n';
    }
    return out;
}

// Works in two steps: the conversion is first held against rows written out by hand, and only then
// used to turn the whole sample into each locale's form. The second step proves little if the
// first fails.
TEST(Dialects, TheSampleAsEachLocaleShowsItImportsToTheSameFiles)
{
    // What each locale makes of a row, as its spreadsheet writes it.
    const char* rows[] = {
        "date,husband,wife\n03/01/1991,\"-" POUND "1,234.07\",\"" POUND "0.50\"\n",
        "date,husband,wife\n1/3/1991,\"($1,234.07)\",\"$0.50\"\n",
        "date;husband;wife\n03.01.91;-1.234,07 " EURO ";0,50 " EURO "\n",
        "date;husband;wife\n03/01/1991;-1" NNBSP "234,07" NBSP EURO ";0,50" NBSP EURO "\n",
    };
    // The loop runs over locales and indexes rows with the same i, so a new locale needs its row
    // in the same place.
    for (std::size_t i = 0; i < std::size(locales); ++i)
        EXPECT_EQ(inLocale(locales[i], "date,husband,wife\n1991-01-03,-1234.07,0.50\n"), rows[i]);

    ScratchFolder s;
    // The unchanged sample is the reference: every locale's import must give the same files as
    // this one.
    Outcome plain = runTool({"import", HL_SAMPLE, s.path("plain")});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::map<std::string, std::string> want = contents(s.path("plain"));
    for (const Locale& l : locales) {
        const std::string src = s.path(std::string("src-") + l.name);
        makeFolder(src);
        // Each copy gets "household-" before its name, so this also requires the import to
        // recognise a source by the end of its name.
        for (const auto& entry : std::filesystem::directory_iterator(HL_SAMPLE))
            if (entry.path().extension() == ".csv")
                writeFile(src + "/household-" + entry.path().filename().string(),
                          inLocale(l, readFile(entry.path().string())));
        const std::string data = s.path(std::string("data-") + l.name);
        Outcome r = runTool({"import", src, data});
        ASSERT_EQ(r.status, 0) << l.name << ": " << r.err;
        EXPECT_EQ(r.err, "") << l.name;
        // Compared inside EXPECT_TRUE, so a failure gives the locale's name without printing the
        // contents of both folders.
        EXPECT_TRUE(contents(data) == want) << l.name;
    }
}

// Imports one balances source with the arguments given before SRC and DIR.
Outcome importBalances(ScratchFolder& s, const std::string& text, std::vector<std::string> options)
{
    makeFolder(s.path("src"));
    writeFile(s.path("src/balances-1991.csv"), text);
    // options is a copy, so the caller's list stays as it was. The command line becomes import,
    // the options, SRC, DIR.
    options.insert(options.begin(), "import");
    options.push_back(s.path("src"));
    options.push_back(s.path("data"));
    return runTool(options);
}

// Each case starts with 1 January, which reads the same in both orders, so only the later dates
// can decide. A reading is ruled out when it gives a month that does not exist or dates that do
// not ascend.
TEST(Dates, EachFileHasTheOneOrderItsDatesFit)
{
    struct Case {
        const char* dates; // the rows' dates after 1 January
        // Counted from 0, so 13 January is 12 and 1 February is 31.
        int day;           // the day of the year of the last
    };
    const Case cases[] = {
        {"02/01/1991,13/01/1991", 12}, // 13 is no month: D/M/Y
        {"01/13/1991,02/01/1991", 31}, // M/D/Y: 13 January, then 1 February
        {"12/01/1991,01/02/1991", 31}, // D/M/Y: as M/D/Y, 2 January would follow 1 December
        {"3.1.1991,1/2/1991", 31},     // D.M.Y is day first: 2 January would not follow
        {"1991-01-05,13/01/1991", 12}, // mixed forms
    };
    for (const Case& c : cases) {
        ScratchFolder s;
        std::string text = "date,husband,wife\n01/01/1991,1,1\n";
        for (std::string_view rest = c.dates; !rest.empty();) {
            std::size_t end = rest.find(',');
            text += std::string(rest.substr(0, end)) + ",2,2\n";
            // For the last date there is no comma and the whole rest is removed. Adding 1 to npos
            // would wrap round to 0, remove nothing and keep the loop going.
            rest.remove_prefix(end == rest.npos ? rest.size() : end + 1);
        }
        Outcome r = importBalances(s, text, {});
        ASSERT_EQ(r.status, 0) << c.dates << ": " << r.err;
        // The length shows which order was taken, as the file ends with the last date. The third
        // case must give 32 days or 64 values; read as M/D/Y its last date would be 2 January.
        EXPECT_EQ(valuesOf(readFile(s.path("data/sav1991.dat"))).size(), 2u * (c.day + 1))
            << c.dates;
    }
}

// Read as D/M/Y the later rows are 1 February and 1 March, read as M/D/Y 2 and 3 January. Both
// ascend, so nothing in the file decides.
TEST(Dates, AFileBothOrdersFitIsRefusedUnlessDatesDecides)
{
    const std::string text = "date,husband,wife\n01/01/1991,1,1\n01/02/1991,2,2\n01/03/1991,3,3\n";
    ScratchFolder s;
    Outcome r = importBalances(s, text, {});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, s.path("src/balances-1991.csv") +
                         ":3: '01/02/1991' may be D/M/Y or M/D/Y, and the file's dates fit both: "
                         "say which with import --dates dmy or --dates mdy\n");
    EXPECT_FALSE(std::filesystem::exists(s.path("data")));

    struct Asked {
        std::vector<std::string> options;
        std::size_t records; // to 1 March, or to 3 January
    };
    // 1 March 1991 is day 31 + 28 + 1 = 60 of the year. The two entries also cover both ways to
    // write the option, its value as the next argument or after "=".
    const Asked asked[] = {{{"--dates", "dmy"}, 31 + 28 + 1}, {{"--dates=mdy"}, 3}};
    for (const Asked& a : asked) {
        // A new folder for each run, so the sav1991.dat read below can only come from this one.
        ScratchFolder t;
        r = importBalances(t, text, a.options);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::int32_t> v = valuesOf(readFile(t.path("data/sav1991.dat")));
        // Must be an ASSERT, since back() below needs a vector that is not empty. The sizes are
        // 120 and 6 values.
        ASSERT_EQ(v.size(), 2 * a.records) << a.options[0];
        EXPECT_EQ(v.back(), 300);
    }

    // Dates that read the same either way need no choice; an order asked that the dates do
    // not fit is reported as any bad date.
    ScratchFolder u;
    r = importBalances(u, "date,husband,wife\n01/01/1991,1,1\n02/02/1991,2,2\n", {});
    EXPECT_EQ(r.status, 0) << r.err;
    ScratchFolder w;
    // Under M/D/Y this would be month 13. The order asked for is kept, although the date would fit
    // the other one.
    r = importBalances(w, "date,husband,wife\n01/01/1991,1,1\n13/01/1991,2,2\n",
                       {"--dates", "mdy"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, w.path("src/balances-1991.csv") + ":3: there is no date 13/01/1991\n");
}

TEST(Dates, AWrongDatesOptionIsAUsageError)
{
    // args is a copy of each list, so the command and the folders can be added to it in place.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--dates", "ymd"}, std::vector<std::string>{"--dates"},
          std::vector<std::string>{"--dates="}, std::vector<std::string>{"--frobnicate"},
          std::vector<std::string>{"--decimal", ";"}, std::vector<std::string>{"--decimal"},
          std::vector<std::string>{"--decimal=,,"}, std::vector<std::string>{"--decimal="}}) {
        args.insert(args.begin(), "import");
        args.insert(args.end(), {"src", "data"});
        Outcome r = runTool(args);
        // After the insertion args[1] is the option under test, which names the failing case.
        EXPECT_EQ(r.status, 2) << args[1];
        // Only the first line is compared; the rest of the usage text is free to change.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
                  "usage: hearthledger-data import [--dates dmy|mdy] [--decimal ,|.] SRC DIR")
            << args[1];
    }
}

// Five of the six amounts lose something: 1.005, 2.004, 3.14159, 0.125 and -0.125; the plain 2
// does not count. The line names the source folder, with one total for both files.
TEST(Rounding, OneLineCountsTheAmountsRounded)
{
    ScratchFolder s;
    makeFolder(s.path("src"));
    writeFile(s.path("src/series.csv"), "year,inc_me,incwif\n1966,1.005,2.004\n1967,3.14159,2\n");
    writeFile(s.path("src/balances-1991.csv"), "date,husband,wife\n1991-01-01,0.125,-0.125\n");
    // No amount here reads exactly with a decimal point only, so the mark is said.
    Outcome r = runTool({"import", "--decimal", ".", s.path("src"), s.path("data")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              s.path("src") + ": 5 amounts with more than two decimals rounded to the cent\n");
    // Halves round away from zero, so 1.005 gives 101. In double arithmetic 1.005 * 100 comes out
    // just below 100.5 and would round to 100.
    EXPECT_EQ(valuesOf(readFile(s.path("data/inc_me.dat"))), (std::vector<std::int32_t>{101, 314}));
    EXPECT_EQ(valuesOf(readFile(s.path("data/incwif.dat"))), (std::vector<std::int32_t>{200, 200}));
    // The negative half goes to -13, not -12, so a sign change does not alter the size of the
    // result.
    EXPECT_EQ(valuesOf(readFile(s.path("data/sav1991.dat"))), (std::vector<std::int32_t>{13, -13}));

    // Zeros beyond the cent lose nothing.
    writeFile(s.path("src/series.csv"), "year,inc_me\n1966,1.5\n");
    // -0.120 has three decimals, but the last is a zero, so it must not be counted.
    writeFile(s.path("src/balances-1991.csv"), "date,husband,wife\n1991-01-01,0.12,-0.120\n");
    r = runTool({"import", s.path("src"), s.path("data")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(valuesOf(readFile(s.path("data/sav1991.dat"))), (std::vector<std::int32_t>{12, -12}));

    // balances-1991.csv still holds 0.12 and -0.120 and is imported again, so the count of 1 comes
    // from 1.555 alone. The mark is given because 1.555 could also be 1555 with a grouping point.
    writeFile(s.path("src/series.csv"), "year,inc_me\n1966,1.555\n");
    r = runTool({"import", "--decimal", ".", s.path("src"), s.path("data")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The wording changes with the count: "1 amount" here, "5 amounts" above.
    EXPECT_EQ(r.err,
              s.path("src") + ": 1 amount with more than two decimals rounded to the cent\n");
    EXPECT_EQ(valuesOf(readFile(s.path("data/inc_me.dat"))), std::vector<std::int32_t>{156});
}

} // namespace
} // namespace tooltest
