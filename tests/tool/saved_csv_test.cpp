// CSV sources as Gnumeric and LibreOffice saved them (tests/fixtures/csv, made by its make.sh)
// and in every encoding a spreadsheet writes: each imports to the same data files as the
// sample does. And refusals a person can act on: the rule said once and first, at most 20
// problems per file, values cut and escaped, each row told its own fault, a source that
// cannot be opened named with its reason.
#include "tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <unistd.h>

namespace tooltest {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The data files the sample's sources make, imported once for all the tests here.
const std::map<std::string, std::string>& sampleFiles()
{
    static const std::map<std::string, std::string> files = [] {
        static ScratchFolder s;
        Outcome r = runTool({"import", HL_SAMPLE, s.path("data")});
        EXPECT_EQ(r.status, 0) << r.err;
        return contents(s.path("data"));
    }();
    return files;
}

// The amounts of the folder's CSV files written with the noise of their binary form
// ("270.73000000000000001", a raw export's): the import rounds them to the cent and counts them
// in a note. No amount of the sample has ten digits in a row otherwise.
int longDecimals(const std::string& dir)
{
    static const std::regex longDecimal(R"([0-9][.,][0-9]{10,})");
    int n = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        const std::string text = readFile(e.path());
        n += static_cast<int>(std::distance(
            std::sregex_iterator(text.begin(), text.end(), longDecimal), std::sregex_iterator()));
    }
    return n;
}

TEST(SavedCsv, EachSpreadsheetsFilesImportAsTheSampleDoes)
{
    int folders = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(HL_CSV_FIXTURES)) {
        if (!e.is_directory()) continue;
        ++folders;
        const std::string name = e.path().filename();
        const bool hasSeries = fs::exists(e.path() / "series.csv");
        ScratchFolder s;
        Outcome r = runTool({"import", e.path(), s.path("data")});
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        const int rounded = longDecimals(e.path());
        EXPECT_EQ(r.err, rounded ? e.path().string() + ": " + std::to_string(rounded) +
                                       " amounts with more than two decimals rounded to the cent\n"
                                 : "")
            << name;
        std::map<std::string, std::string> wanted;
        for (const auto& [file, bytes] : sampleFiles())
            if (file == "sav1992.dat" || (hasSeries && file.rfind("sav", 0) != 0))
                wanted[file] = bytes;
        EXPECT_EQ(contents(s.path("data")), wanted) << name;
    }
    EXPECT_GE(folders, 12) << "the fixtures of make.sh are missing";
}

// The text in UTF-16, little- or big-endian, after its byte order mark; the text holds only
// characters of the Basic Multilingual Plane, as a balance file does.
std::string utf16(const std::u16string& text, bool little)
{
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t c : text) {
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        out += little ? std::string{low, high} : std::string{high, low};
    }
    return out;
}

TEST(SavedCsv, EveryEncodingImportsTheSame)
{
    // The sample's 1992 balances with a pound sign before each amount, the character that
    // every encoding here writes differently.
    std::string text = readFile(std::string(HL_SAMPLE) + "/balances-1992.csv");
    text = std::regex_replace(text, std::regex(",(-?)([0-9])"), ",$1\xC2\xA3$2");
    ASSERT_NE(text.find("\xC2\xA3"), std::string::npos);
    std::u16string wide;
    std::string windows1252;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool pound = text.compare(i, 2, "\xC2\xA3") == 0;
        wide += pound ? u'\u00A3' : static_cast<char16_t>(text[i]);
        windows1252 += pound ? '\xA3' : text[i];
        i += pound;
    }
    struct Encoded {
        const char* encoding;
        std::string bytes;
        bool noted; // the import says it read the file as Windows-1252
    };
    const Encoded cases[] = {
        {"UTF-8", text, false},
        {"UTF-8 with its byte order mark", "\xEF\xBB\xBF" + text, false},
        {"UTF-16LE", utf16(wide, true), false},
        {"UTF-16BE", utf16(wide, false), false},
        {"Windows-1252", windows1252, true},
    };
    for (const Encoded& c : cases) {
        ScratchFolder s;
        makeFolder(s.path("src"));
        writeFile(s.path("src/balances-1992.csv"), c.bytes);
        Outcome r = runTool({"import", s.path("src"), s.path("data")});
        ASSERT_EQ(r.status, 0) << c.encoding << ": " << r.err;
        EXPECT_EQ(r.err,
                  c.noted ? s.path("src/balances-1992.csv") + ": not UTF-8: read as Windows-1252\n"
                          : "")
            << c.encoding;
        EXPECT_EQ(readFile(s.path("data/sav1992.dat")), sampleFiles().at("sav1992.dat"))
            << c.encoding;
    }
}

// The text with every line end replaced by the ends given in turn.
std::string withLineEnds(const std::string& text, const std::vector<std::string>& ends)
{
    std::string out;
    std::size_t n = 0;
    for (char c : text) out += c == '\n' ? ends[n++ % ends.size()] : std::string(1, c);
    return out;
}

// Each cell of the text (cut by commas) in the form given, the line ends kept.
std::string eachCell(const std::string& text, const std::string& before, const std::string& after,
                     const std::string& separator = ",")
{
    std::string out = before;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ',')
            out += after + separator + before;
        else if (c == '\n')
            out += after + "\n" + (i + 1 < text.size() ? before : "");
        else
            out += c;
    }
    return out;
}

std::u16string widened(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

// The sample's 1992 balances cut, ended and named as other programs save text: '|' from
// databases, CR alone from older Macs, mixed ends from files edited on two systems, .tsv,
// Excel's "Unicode text" (UTF-16 and tabs, named .txt), and Excel's ="..." around each cell.
TEST(SavedCsv, EveryWayOfCuttingALineImportsTheSame)
{
    const std::string text = readFile(std::string(HL_SAMPLE) + "/balances-1992.csv");
    const std::string tabs = eachCell(text, "", "", "\t");
    const struct {
        const char* about;
        const char* name;
        std::string bytes;
    } cases[] = {
        {"bars", "balances-1992.csv", eachCell(text, "", "", "|")},
        {"CR alone", "balances-1992.csv", withLineEnds(text, {"\r"})},
        {"mixed ends", "balances-1992.csv", withLineEnds(text, {"\r\n", "\n", "\r"})},
        {"tabs, .tsv", "balances-1992.tsv", tabs},
        {"tabs, .TXT", "Balances 1992.TXT", tabs},
        {"Unicode text", "balances-1992.txt", utf16(widened(withLineEnds(tabs, {"\r\n"})), true)},
        {"=\"...\"", "balances-1992.csv", eachCell(text, "=\"", "\"")},
        {"quoted =\"\"...\"\"", "balances-1992.csv", eachCell(text, "\"=\"\"", "\"\"\"")},
    };
    for (const auto& c : cases) {
        ScratchFolder s;
        makeFolder(s.path("src"));
        writeFile(s.path("src/") + c.name, c.bytes);
        writeFile(s.path("src/notes.txt"), "not a source\n");
        Outcome r = runTool({"import", s.path("src"), s.path("data")});
        ASSERT_EQ(r.status, 0) << c.about << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.about;
        EXPECT_EQ(readFile(s.path("data/sav1992.dat")), sampleFiles().at("sav1992.dat")) << c.about;
    }
}

struct Refusal {
    const char* about;
    const char* file;
    std::string text;
    std::string err; // the whole error stream, FILE standing for the source's path
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.about; }

std::string manyBadAmounts(int n)
{
    std::string text = "year,inc_me\n";
    for (int y = 0; y < n; ++y) text += std::to_string(1966 + y) + ",x" + std::to_string(y) + "\n";
    return text;
}

std::string manyBadLines(int from, int n)
{
    std::string out;
    for (int y = from; y < from + n; ++y)
        out += "FILE:" + std::to_string(y - 1964) + ": inc_me " + std::to_string(y) + ": 'x" +
               std::to_string(y - 1966) +
               "': not an amount (such as 1234.56, -1,234.56, \xC2\xA3"
               "20.07 or (20.07))\n";
    return out;
}

// A table whose header stands in column B, with n values left of it below.
std::string valuesLeftOfTheHeader(int n)
{
    std::string text = ",date,husband,wife\n";
    for (int d = 1; d <= n; ++d)
        text += "x,1991-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + ",1,2\n";
    return text;
}

std::string leftOfTheHeaderLines(int n)
{
    std::string out;
    for (int line = 2; line < 2 + n; ++line)
        out +=
            "FILE:" + std::to_string(line) + ": 'x': a value left of the header's first column\n";
    return out;
}

const Refusal refusals[] = {
    {"values left of the header listed at most 20, the rest counted", "balances-1991.csv",
     valuesLeftOfTheHeader(31),
     leftOfTheHeaderLines(20) + "\xE2\x80\xA6 and 11 more problems in FILE\n"},
    {"at most 20 problems of a file, the rest counted", "series.csv", manyBadAmounts(35),
     manyBadLines(1966, 20) + "\xE2\x80\xA6 and 15 more problems in FILE\n"},
    {"20 problems listed whole", "series.csv", manyBadAmounts(20), manyBadLines(1966, 20)},
    {"the decimal mark's rule first, then what fails under the first amount's mark",
     "balances-1991.csv",
     "date,husband,wife\n1991-01-01,\"1.304,86\",2\n1991-01-02,\"1,304.86\",3\n",
     "FILE:3: '1,304.86' has a decimal point, but '1.304,86' on line 2 has a decimal comma: say "
     "which this file's amounts have with import --decimal , or --decimal .\n"
     "FILE:3: husband: '1,304.86': not an amount (such as 1234,56, -1.234,56, 20,07 \xE2\x82\xAC "
     "or (20,07))\n"},
    {"a value cut to 40 characters, its control bytes escaped", "balances-1991.csv",
     "date,husband,wife\n1991-01-01,1,\"a\x01" + std::string(60, 'b') + "\"\n",
     "FILE:2: wife: 'a\\x01" + std::string(38, 'b') +
         "\xE2\x80\xA6': not an amount (such as 1234.56, -1,234.56, \xC2\xA3"
         "20.07 or (20.07))\n"},
    {"a NUL shown, not cutting the message", "balances-1991.csv",
     "date,husband,wife\n1991-01-01,1,2\x00"
     "3\n"s,
     "FILE:2: wife: '2\\x003': not an amount (such as 1234.56, -1,234.56, \xC2\xA3"
     "20.07 or (20.07))\n"},
    {"a bare dash may be a value left out", "balances-1991.csv",
     "date,husband,wife\n1991-01-01,-,2\n",
     "FILE:2: husband: '-': not an amount (such as 1234.56, -1,234.56, \xC2\xA3"
     "20.07 or (20.07))\n"},
    {"each row told its own fault: only the first must be 1 January", "balances-1991.csv",
     "date,husband,wife\n02/01/1991,1,2\n01/02/1991,1,2\n01/03/1991,1,2\n15/02/1991,1,2\n",
     "FILE: neither D/M/Y nor M/D/Y fits all the dates, increasing from 1 January (D/M/Y fits "
     "the first 0 rows, M/D/Y the first 0): they are read as D/M/Y; say which with import "
     "--dates dmy or --dates mdy\n"
     "FILE:2: the first row must be 1 January (1991-01-01), not 02/01/1991\n"
     "FILE:5: 15/02/1991 does not come after 1991-03-01: dates must increase\n"},
    {"the date order's rule first, then the rows it does not fit", "balances-1991.csv",
     "date,husband,wife\n1/1/1991,1,2\n1/2/1991,1,2\n1/13/1991,1,2\n2/30/1991,1,2\n",
     "FILE: neither D/M/Y nor M/D/Y fits all the dates, increasing from 1 January (D/M/Y fits "
     "the first 2 rows, M/D/Y the first 3): they are read as M/D/Y; say which with import "
     "--dates dmy or --dates mdy\n"
     "FILE:5: there is no date 2/30/1991\n"},
    {"a date saved as shown from a column too narrow", "balances-1991.csv",
     "date,husband,wife\n1991-01-01,1,2\n########,1,2\n",
     "FILE:3: '########': the date column was too narrow when the file was saved: widen it in "
     "the spreadsheet and save again\n"},
    {"a month named in none of the languages read", "balances-1991.csv",
     "date,husband,wife\n1991-01-01,1,2\n2 Helmi 1991,1,2\n",
     "FILE:3: '2 Helmi 1991' is not a date: months are named in English, German, French, "
     "Spanish, Italian, Dutch, Portuguese, Danish, Swedish, Norwegian or Polish, as Jan, "
     "January, Januar or janv.\n"},
    {"an encoding that is none", "balances-1991.csv", "date,husband,wife\n1991-01-01,1,\x81\n",
     "FILE: the encoding is not UTF-8 (offset 31, \\x81), nor Windows-1252 (offset 31, \\x81): "
     "save it in the encoding UTF-8\n"},
};

class RefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, SaysWhatToDo)
{
    const Refusal& c = GetParam();
    ScratchFolder s;
    makeFolder(s.path("src"));
    writeFile(s.path("src/" + std::string(c.file)), c.text);
    Outcome r = runTool({"import", s.path("src"), s.path("data")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              std::regex_replace(c.err, std::regex("FILE"), s.path("src/" + std::string(c.file))));
    EXPECT_FALSE(fs::exists(s.path("data")));
}

INSTANTIATE_TEST_SUITE_P(Sources, RefusalTest, ::testing::ValuesIn(refusals));

// Each refusal speaks of the file as it is written: the header it must begin with cut by the
// file's own separator (a tab said in words), the examples of an amount with the file's
// decimal mark, whichever the separator, and the examples of a date in the file's year.
TEST(SavedCsv, EachRefusalSpeaksOfTheFileAsItIsWritten)
{
    const std::string point = "(such as 1234.56, -1,234.56, \xC2\xA3"
                              "20.07 or (20.07))";
    const std::string comma = "(such as 1234,56, -1.234,56, 20,07 \xE2\x82\xAC or (20,07))";
    const struct {
        const char* what;
        std::string separator;
        const char* half;          // a half, written with the file's decimal mark
        std::string header, cells; // the header as the two messages name it
        std::string amounts;       // the examples of an amount
    } files[] = {
        {"commas", ",", "0.50", "'date,husband,wife'", "date,husband,wife", point},
        {"semicolons, a decimal comma", ";", "0,50", "'date;husband;wife'", "date;husband;wife",
         comma},
        {"semicolons, a decimal point", ";", "0.50", "'date;husband;wife'", "date;husband;wife",
         point},
        {"tabs, a decimal comma", "\t", "0,50", "'date', 'husband' and 'wife', cut by tabs",
         "date, husband and wife, cut by tabs", comma},
        {"tabs, a decimal point", "\t", "0.50", "'date', 'husband' and 'wife', cut by tabs",
         "date, husband and wife, cut by tabs", point},
        {"bars", "|", "0,50", "'date|husband|wife'", "date|husband|wife", comma},
    };
    const struct {
        const char* what;
        std::vector<std::vector<std::string>> lines; // "HALF" is the file's half
    } faults[] = {
        {"a header of other names", {{"datum", "mann", "frau"}, {"2000-01-01", "HALF", "2"}}},
        {"a row short of a cell", {{"date", "husband", "wife"}, {"2000-01-01", "HALF"}}},
        {"an amount that is none", {{"date", "husband", "wife"}, {"2000-01-01", "HALF", "x"}}},
        {"a date that is none", {{"date", "husband", "wife"}, {"Subtotal", "HALF", "2"}}},
    };
    const auto said = [](std::size_t fault, const auto& f) -> std::string {
        switch (fault) {
        case 0:
            return "FILE:1: missing header: the first row must be " + f.header + "\n";
        case 1:
            return "FILE:2: 2 cells where 3 are due: " + f.cells + "\n";
        case 2:
            return "FILE:2: wife: 'x': not an amount " + f.amounts + "\n";
        default:
            return "FILE:2: 'Subtotal' is not a date (D/M/Y, M/D/Y or Y/M/D, such as 31/1/2000, "
                   "2000-01-31 or 31.1.00, or with an English month: 31-Jan-00, Jan 31, 2000)\n";
        }
    };
    for (const auto& f : files)
        for (std::size_t i = 0; i < std::size(faults); ++i) {
            SCOPED_TRACE(std::string(faults[i].what) + ", " + f.what);
            std::string text;
            for (const auto& line : faults[i].lines) {
                for (std::size_t c = 0; c < line.size(); ++c)
                    text += (c ? f.separator : "") + (line[c] == "HALF" ? f.half : line[c]);
                text += "\n";
            }
            ScratchFolder s;
            makeFolder(s.path("src"));
            writeFile(s.path("src/balances-2000.csv"), text);
            Outcome r = runTool({"import", s.path("src"), s.path("data")});
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, std::regex_replace(said(i, f), std::regex("FILE"),
                                                s.path("src/balances-2000.csv")));
        }
}

// Sources that cannot be opened are named with the reason, not passed over as missing: a
// loop of links in the folder, and SRC itself a loop. (Permissions cannot be shown by a test
// that runs as root.)
TEST(SavedCsv, ASourceThatCannotBeOpenedIsNamedWithItsReason)
{
    ScratchFolder s;
    makeFolder(s.path("src"));
    writeFile(s.path("src/balances-1992.csv"), "date,husband,wife\n1992-01-01,1,2\n");
    ASSERT_EQ(symlink("balances-1991.csv", s.path("src/balances-1991.csv").c_str()), 0);
    Outcome r = runTool({"import", s.path("src"), s.path("data")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, s.path("src/balances-1991.csv") +
                         ": cannot open: Too many levels of symbolic links\n");
    ASSERT_EQ(symlink("loop", s.path("loop").c_str()), 0);
    r = runTool({"import", s.path("loop"), s.path("data")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, s.path("loop") + ": cannot open: Too many levels of symbolic links\n");
    EXPECT_FALSE(fs::exists(s.path("data")));
}

// The decimal mark: the one the amounts make plain, and always the one asked for; where the
// two marks read an amount as different figures and no amount settles which, the file is
// refused, never read under the separator's; a file whose amounts contradict each other reads
// under the mark asked, and what does not read so is refused.
TEST(SavedCsv, TheDecimalOptionDecides)
{
    struct Case {
        const char* text;
        std::vector<std::string> options;
        std::vector<std::int32_t> incMe, incWif; // empty: refused
    };
    const Case cases[] = {
        {"year,inc_me,incwif\n1966,\"1,5\",\"2.000\"\n", {}, {150}, {200000}},
        {"year,inc_me,incwif\n1966,\"1,5\",\"2.000\"\n", {"--decimal", "."}, {}, {}},
        {"year,inc_me,incwif\n1966,\"1,234\",7\n", {}, {}, {}},
        {"year,inc_me,incwif\n1966,\"1,234\",7.5\n", {}, {123400}, {750}},
        {"year,inc_me,incwif\n1966,\"1,234\",7\n", {"--decimal", ","}, {123}, {700}},
        {"year;inc_me;incwif\n1966;1,234;7\n", {}, {}, {}},
        {"year;inc_me;incwif\n1966;1,234;7,5\n", {}, {123}, {750}},
        {"year;inc_me;incwif\n1966;1,234;7\n", {"--decimal=."}, {123400}, {700}},
        {"year,inc_me,incwif\n1966,\"1,5\",2.5\n", {}, {}, {}},
        {"year,inc_me,incwif\n1966,\"1,5\",2.5\n", {"--decimal", ","}, {}, {}},
        {"year,inc_me,incwif\n1966,\"1,5\",25\n", {"--decimal", ","}, {150}, {2500}},
    };
    for (const Case& c : cases) {
        ScratchFolder s;
        makeFolder(s.path("src"));
        writeFile(s.path("src/series.csv"), c.text);
        std::vector<std::string> args{"import"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {s.path("src"), s.path("data")});
        Outcome r = runTool(args);
        if (c.incMe.empty()) {
            EXPECT_EQ(r.status, 2) << c.text;
            continue;
        }
        ASSERT_EQ(r.status, 0) << c.text << r.err;
        EXPECT_EQ(valuesOf(readFile(s.path("data/inc_me.dat"))), c.incMe) << c.text;
        EXPECT_EQ(valuesOf(readFile(s.path("data/incwif.dat"))), c.incWif) << c.text;
    }
}

// Whole amounts with a thousands comma, cut by tabs or by semicolons, read as 1.31 and 2.26 by
// a decimal comma and as 1305 and 2258 by a decimal point: no amount settles which, so the
// file is refused at the first, naming both options, and either option reads it its own way.
TEST(SavedCsv, WholeAmountsWithAThousandsCommaAreNeverGuessed)
{
    for (const char* sep : {"\t", ";"}) {
        ScratchFolder s;
        makeFolder(s.path("src"));
        const std::string text = "year"s + sep + "inc_me" + sep + "elekwh\n1966" + sep + "1,305" +
                                 sep + "2,258\n1967" + sep + "1,338" + sep + "2,187\n";
        writeFile(s.path("src/series.csv"), text);
        Outcome r = runTool({"import", s.path("src"), s.path("data")});
        EXPECT_EQ(r.status, 2) << sep;
        EXPECT_EQ(r.err, s.path("src/series.csv") +
                             ":2: the decimal mark: '1,305' reads as 1305.00 with a decimal "
                             "point and as 1,31 rounded to the cent with a decimal comma, and no "
                             "amount of the file settles which: say which with import --decimal "
                             ", or --decimal .\n")
            << sep;
        EXPECT_FALSE(fs::exists(s.path("data")));

        r = runTool({"import", "--decimal", ".", s.path("src"), s.path("data")});
        ASSERT_EQ(r.status, 0) << sep << r.err;
        EXPECT_EQ(valuesOf(readFile(s.path("data/inc_me.dat"))),
                  (std::vector<std::int32_t>{130500, 133800}));
        EXPECT_EQ(valuesOf(readFile(s.path("data/elekwh.dat"))),
                  (std::vector<std::int32_t>{225800, 218700}));

        r = runTool({"import", "--decimal", ",", s.path("src"), s.path("data")});
        ASSERT_EQ(r.status, 0) << sep << r.err;
        EXPECT_EQ(valuesOf(readFile(s.path("data/inc_me.dat"))),
                  (std::vector<std::int32_t>{131, 134}));
    }
}

// One CSV file given for its folder: refused, naming the folder and the command to run.
TEST(SavedCsv, OneCsvFileAloneNamesItsFolder)
{
    for (const char* name : {"balances-1991.csv", "Balances 1991.TSV", "series.txt"}) {
        ScratchFolder s;
        makeFolder(s.path("my household"));
        const std::string file = s.path("my household/") + name;
        writeFile(file, "date,husband,wife\n1991-01-01,1,2\n");
        Outcome r = runTool({"import", file, s.path("data")});
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_EQ(r.err, file +
                             ": one CSV file, where import reads the folder that holds a "
                             "household's CSV files: run hearthledger-data import '" +
                             s.path("my household") + "' " + s.path("data") + "\n")
            << name;
        EXPECT_FALSE(fs::exists(s.path("data")));
    }
}

} // namespace
} // namespace tooltest
