// The round trip through the real spreadsheet: the sample household (with the ends of the
// 32-bit range and a value a double cannot hold exactly) exported to ODS and XLSX;
// LibreOffice converts each to the other form and every workbook to CSV of all its sheets,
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
        !soffice(profile, csvFilter, {in("a.ods"), in("b.xlsx"), in("c.xlsx"), in("d.ods")}, said))
        failure = "soffice failed:\n" + said;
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
        EXPECT_EQ(contents(scratch->path("named-from-" + letter)), contents(data())) << book;
    }
}

// Each workbook, export's own and LibreOffice's conversions, imported as one file.
TEST_F(Spreadsheet, ImportOfEachWorkbookGivesTheSameFiles)
{
    for (const std::string& book : workbooks) {
        std::string dir = scratch->path("book-" + book);
        Outcome r = runTool({"import", in(book), dir});
        ASSERT_EQ(r.status, 0) << book << ": " << r.err;
        EXPECT_EQ(contents(dir), contents(data())) << book;
    }
}

} // namespace
} // namespace tooltest
