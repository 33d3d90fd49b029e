// The round trip through the real spreadsheet: the sample household (with the ends of the
// 32-bit range and a value a double cannot hold exactly) exported to ODS and XLSX;
// LibreOffice converts each to the other form (and to its flat ODS and its ODS template)
// and every workbook to CSV of all its sheets,
// saved as shown. The CSV shows exactly what the CSV export holds (ISO dates, two
// decimals), and every import gives back the data files. Runs when soffice is installed
// (Debian's libreoffice-calc-nogui); each run takes a few seconds, so the conversions are
// made once for the whole suite, with a private profile and a time limit.
#include "tool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

namespace tooltest {
namespace {
namespace fs = std::filesystem;

// LibreOffice's CSV filter: comma, double quote, UTF-8, from line 1, the language of the
// system, text unquoted, special numbers detected, cell contents saved as shown (token 9;
// with false it saves 1420 for a cell shown 1420.00), formulas not saved, no spaces
// removed, and sheet -1: every sheet, as NAME-SHEET.csv.
const std::string csvFilter =
    "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1";

// The workbooks, by the letter LibreOffice's CSV names start with: export's own two, and
// LibreOffice's conversion of each to the other form.
const std::vector<std::string> workbooks{"a.ods", "b.xlsx", "c.xlsx", "d.ods"};

class Spreadsheet : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override
    {
        if (!unavailable.empty()) GTEST_SKIP() << unavailable;
        ASSERT_TRUE(failure.empty()) << failure;
    }
    static std::string data() { return scratch->path("data"); }
    static std::string in(const std::string& name) { return scratch->path("wb/" + name); }
    // The CSV sources of the export to a folder, by name.
    static std::map<std::string, std::string> sources() { return contents(scratch->path("csv")); }

    static inline std::unique_ptr<ScratchFolder> scratch;
    static inline std::string profile;
    static inline std::string unavailable, failure;
};

// Runs soffice headless on the files of the workbook folder, with a profile of its own;
// false, with what it said, when it fails or takes more than two minutes.
bool soffice(const std::string& profile, const std::string& convertTo,
             const std::vector<std::string>& files, std::string& said)
{
    std::string log = profile + ".log";
    std::string command = "cd '" + fs::path(files[0]).parent_path().string() +
                          "' && timeout 120 soffice --headless --norestore "
                          "'-env:UserInstallation=file://" +
                          profile + "' --convert-to '" + convertTo + "'";
    for (const std::string& f : files) command += " '" + fs::path(f).filename().string() + "'";
    command += " >'" + log + "' 2>&1";
    auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::cout << "soffice --convert-to " << convertTo.substr(0, convertTo.find(':')) << " of "
              << files.size() << " files: " << took.count() << " s\n";
    said = readFile(log);
    return status == 0;
}

// A Basic module for the profile's own library, which LibreOffice runs without asking:
// Panes(URL, OUT) opens the workbook as a user would (hidden, but with its view and
// controller) and writes to OUT, for each sheet, "NAME FROZEN COLUMNS ROWS" as the view
// holds them: whether its panes are frozen, and the columns and rows kept in sight.
const std::string panesModule = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE script:module PUBLIC "-//OpenOffice.org//DTD OfficeDocument 1.0//EN" "module.dtd">
<script:module xmlns:script="http://openoffice.org/2000/script" script:name="Module1" script:language="StarBasic">
Sub Panes(url As String, out As String)
  Dim args(0) As New com.sun.star.beans.PropertyValue
  args(0).Name = &quot;Hidden&quot;
  args(0).Value = True
  doc = StarDesktop.loadComponentFromURL(url, &quot;_blank&quot;, 0, args())
  view = doc.getCurrentController()
  said = &quot;&quot;
  For i = 0 To doc.Sheets.Count - 1
    sheet = doc.Sheets.getByIndex(i)
    view.setActiveSheet(sheet)
    said = said &amp; sheet.Name &amp; &quot; &quot; &amp; view.hasFrozenPanes() &amp; &quot; &quot; &amp; view.getSplitColumn() &amp; &quot; &quot; &amp; view.getSplitRow() &amp; Chr(10)
  Next
  n = FreeFile
  Open out For Output As #n
  Print #n, said;
  Close #n
  doc.close(True)
End Sub
</script:module>
)";

// What Panes says of the workbook, through soffice with the profile (made by a conversion
// before); empty when soffice fails.
std::string panesOf(const std::string& profile, const std::string& workbook)
{
    const std::string out = workbook + ".panes";
    const std::string command = "timeout 120 soffice --headless --norestore "
                                "'-env:UserInstallation=file://" +
                                profile + "' 'macro:///Standard.Module1.Panes(\"file://" +
                                workbook + "\",\"" + out + "\")' >'" + profile + ".macro.log' 2>&1";
    if (std::system(command.c_str()) != 0) return "";
    return readFile(out);
}

void Spreadsheet::SetUpTestSuite()
{
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
        unavailable = "soffice is not installed (Debian's libreoffice-calc-nogui): the round "
                      "trip through LibreOffice is not run";
        return;
    }
    scratch = std::make_unique<ScratchFolder>();
    Outcome r = runTool({"import", HL_SAMPLE, data()});
    // A short column from the lowest to the highest amount, with 999.94, which "%.16G" of
    // the nearest double writes as 999.9400000000001.
    writeFile(data() + "/inc_me.dat", bigEndian({-2147483647 - 1, 2147483647, -2007, 99994, -1}));
    makeFolder(scratch->path("wb"));
    for (const std::string& target : {scratch->path("csv"), in("a.ods"), in("b.xlsx")})
        if (r.status == 0) r = runTool({"export", data(), target});
    if (r.status != 0) {
        failure = "export: " + r.err;
        return;
    }
    fs::copy_file(in("a.ods"), in("c.ods"));
    fs::copy_file(in("b.xlsx"), in("d.xlsx"));
    std::string profile = scratch->path("profile"), said;
    if (!soffice(profile, "xlsx", {in("c.ods")}, said) ||
        !soffice(profile, "ods", {in("d.xlsx")}, said) ||
        !soffice(profile, "fods", {in("c.ods")}, said) ||
        !soffice(profile, "ots", {in("d.ods")}, said) ||
        !soffice(profile, csvFilter, {in("a.ods"), in("b.xlsx"), in("c.xlsx"), in("d.ods")}, said))
        failure = "soffice failed:\n" + said;
    // The profile is made now: the module goes into its own Basic library.
    if (failure.empty()) writeFile(profile + "/user/basic/Standard/Module1.xba", panesModule);
    Spreadsheet::profile = profile;
}

TEST_F(Spreadsheet, ShowsWhatTheCsvExportHolds)
{
    std::map<std::string, std::string> csv = sources();
    ASSERT_EQ(csv.size(), 12u);
    for (const std::string& book : workbooks)
        for (const auto& [name, bytes] : csv) {
            std::string shown = in(book.substr(0, 1) + "-" + name);
            ASSERT_TRUE(fs::exists(shown)) << shown;
            EXPECT_EQ(readFile(shown), bytes) << shown;
        }
    // The figures as the sample's sources and the data files above give them.
    std::string series = readFile(in("a-series.csv")), year = readFile(in("b-balances-1991.csv"));
    EXPECT_EQ(series.substr(0, 34), "year,inc_me,incwif,incwel,inc_cb,i");
    for (const char* row : {"\n1966,-21474836.48,562.28,0.00,", "\n1967,21474836.47,561.68,",
                            "\n1968,-20.07,", "\n1969,999.94,", "\n1970,-0.01,", "\n1971,,"})
        EXPECT_NE(series.find(row), std::string::npos) << row;
    EXPECT_EQ(year.substr(0, 70), "date,husband,wife\n1991-01-01,311.34,1420.00\n"
                                  "1991-01-02,311.34,1420.00\n");
}

// The sheets of one workbook, as LibreOffice saved them, under the source names.
std::string renamedSources(const std::string& folder, const std::string& wb,
                           const std::string& letter, const std::vector<std::string>& names)
{
    makeFolder(folder);
    for (const std::string& name : names)
        fs::copy_file(wb + "/" + letter + "-" + name, folder + "/" + name);
    return folder;
}

TEST_F(Spreadsheet, ImportOfTheSavedSheetsGivesTheSameFiles)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : sources()) names.push_back(name);
    for (const std::string& book : workbooks) {
        std::string letter = book.substr(0, 1);
        std::string src =
            renamedSources(scratch->path("src-" + letter), scratch->path("wb"), letter, names);
        Outcome r = runTool({"import", src, scratch->path("from-" + letter)});
        ASSERT_EQ(r.status, 0) << book << ": " << r.err;
        EXPECT_EQ(contents(scratch->path("from-" + letter)), contents(data())) << book;
    }
}

// LibreOffice's own names, NAME-series.csv and NAME-balances-YYYY.csv, taken as the sources.
TEST_F(Spreadsheet, ImportOfTheSheetsUnderLibreOfficesNamesGivesTheSameFiles)
{
    for (const std::string& book : workbooks) {
        std::string letter = book.substr(0, 1), src = scratch->path("named-" + letter);
        makeFolder(src);
        for (const fs::directory_entry& e : fs::directory_iterator(scratch->path("wb")))
            if (e.path().filename().string().rfind(letter + "-", 0) == 0)
                fs::copy_file(e.path(), src + "/" + e.path().filename().string());
        Outcome r = runTool({"import", src, scratch->path("named-from-" + letter)});
        ASSERT_EQ(r.status, 0) << book << ": " << r.err;
        EXPECT_EQ(r.err, "") << book << ": the key's sheet, saved as " << letter
                             << "-key.csv, passed over without a note";
        EXPECT_EQ(contents(scratch->path("named-from-" + letter)), contents(data())) << book;
    }
}

// Each workbook, export's own and LibreOffice's conversions (its flat ODS and its template
// among them), imported as one file.
TEST_F(Spreadsheet, ImportOfEachWorkbookGivesTheSameFiles)
{
    std::vector<std::string> books = workbooks;
    books.insert(books.end(), {"c.fods", "d.ots"});
    for (const std::string& book : books) {
        std::string dir = scratch->path("book-" + book);
        Outcome r = runTool({"import", in(book), dir});
        ASSERT_EQ(r.status, 0) << book << ": " << r.err;
        EXPECT_EQ(contents(dir), contents(data())) << book;
    }
}

// The key as LibreOffice shows it: the page and item of each code, as the viewer's menus name
// them, in each workbook and its conversion.
TEST_F(Spreadsheet, KeyShowsThePageAndItemOfEachColumn)
{
    for (const std::string& book : workbooks) {
        std::string key = readFile(in(book.substr(0, 1) + "-key.csv"));
        const std::string head = "code,page,item\ninc_me,Income,Husband's income\n";
        EXPECT_EQ(key.substr(0, head.size()), head) << book;
        EXPECT_NE(key.find("\ninctot,Summary,A = Gross Income\n"), std::string::npos) << book;
        EXPECT_NE(key.find("\nelekwh,Utilities,\"Electricity, consumption in kWh\"\n"),
                  std::string::npos)
            << book;
    }
}

// LibreOffice opens each exported workbook with every sheet's header row and first column
// frozen: its own view says so.
TEST_F(Spreadsheet, OpensTheExportWithTheHeaderRowAndFirstColumnFrozen)
{
    std::string frozen;
    for (const auto& [name, bytes] : sources())
        frozen += name.substr(0, name.size() - 4) + " True 1 1\n";
    // The key after the household's sheets; the sources come sorted, balances first.
    const std::string series = "series True 1 1\n";
    frozen = series + frozen.substr(0, frozen.find(series)) + "key True 1 1\n";
    for (const std::string& book : {in("a.ods"), in("b.xlsx")})
        EXPECT_EQ(panesOf(profile, book), frozen) << book;
}

} // namespace
} // namespace tooltest
