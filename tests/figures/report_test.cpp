// hearthledger-data report, run as a process: tables written by hand for small folders, every
// page and item in order, and the calls it refuses.
#include "data/catalogue.h"
#include "support/data_files.h"
#include "support/files.h"
#include "support/scratch.h"

#include "../tool/tool.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using tooltest::runTool;

// The text with "$" turned into the pound sign in UTF-8, as the tables write it.
std::string pounds(std::string text)
{
    // Each pass rewrites the first "$" left. The two bytes put in hold no "$", so the loop ends. A
    // literal dollar sign can't appear in text passed here, because it would be turned too.
    for (std::size_t at; (at = text.find('$')) != std::string::npos;)
        text.replace(at, 1, "\xC2\xA3");
    return text;
}

// Cents with two decimals, as written by hand: 1991 is "19.91", 2001 "20.01".
std::string twoPlaces(int cents)
{
    // The ".0" pads a remainder below 10: 2001 gives 20, then ".0", then 1. Cents must not be
    // negative, since -5 would come out as "0.0-5".
    return std::to_string(cents / 100) + (cents % 100 < 10 ? ".0" : ".") +
           std::to_string(cents % 100);
}

// Runs the tool on one series file and one balance file, small enough to work out each cell by
// hand, and covers the different ways to name a page, an item and a view.
TEST(Report, TablesWrittenByHand)
{
    hl::test::ScratchFolder s("report");
    const std::string dir = s.root().string();
    // The first value belongs to 1966 and gets no row, so three values make two rows.
    hl::test::writeValues(s.path("taxinc.dat"), {1, 100000, -5});
    hl::test::writeFile(s.path("sav1995.dat"),
                        hl::test::recordBytes({{200000, -100}, {100, 300}}, "\x01\x02"));
    // 100000 x 10.686242816091953 = 1068624.28..., -5 x 10.418665732796358 = -52.09...
    const std::string taxes =
        pounds("Taxation: Income Tax, as recorded and inflation-corrected to year-2000 money\n"
               "Year\tAs recorded ($)\tInflation-corrected ($ of 2000)\n"
               "1967\t1000.00\t10686.24\n"
               "1968\t-0.05\t-0.52\n");
    // A page or item may be given by number or by name, the page name in lower case, and the view
    // as two arguments or joined by "=". Both calls must print the same bytes.
    EXPECT_EQ(runTool({"report", dir, "taxation", "0", "--view", "both"}).out, taxes);
    EXPECT_EQ(runTool({"report", dir, "2", "Income Tax", "--view=both"}).out, taxes);
    // 1995's factor 1.1458806763471094: 229176.13.., -114.58.., 114.58.., 343.76..; the half
    // record at the end is not read.
    const tooltest::Outcome r = runTool({"report", dir, "Balances", "1995"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Without --view the money is corrected. Sums add the cents already truncated: 229176 - 114 =
    // 229062, where the exact products would give 229061. The average is (229062 + 457) / 2 =
    // 114759, truncated, and the swing 229062 - 457 = 228605.
    EXPECT_EQ(r.out, pounds("Balances: 1995, inflation-corrected to year-2000 money\n"
                            "Date\tHusband ($)\tWife ($)\tSum ($)\n"
                            "1995-01-01\t2291.76\t-1.14\t2290.62\n"
                            "1995-01-02\t1.14\t3.43\t4.57\n"
                            "\n"
                            "Maximum ($)\t02290.62\n"
                            "Minimum ($)\t00004.57\n"
                            "Average ($)\t01147.59\n"
                            "Swing ($)\t02286.05\n"));
    // Item 4 is 1995, counting from 1991 as 0. The heading is quoted because it contains a comma.
    EXPECT_EQ(runTool({"report", dir, "0", "4", "--csv", "--view", "recorded"}).out,
              pounds("\"Balances: 1995, as recorded\"\n"
                     "Date,Husband ($),Wife ($),Sum ($)\n"
                     "1995-01-01,2000.00,-1.00,1999.00\n"
                     "1995-01-02,1.00,3.00,4.00\n"
                     "\n"
                     "Maximum ($),01999.00\n"
                     "Minimum ($),00004.00\n"
                     "Average ($),01001.50\n"
                     "Swing ($),01995.00\n"));
}

// A folder where series file n of the catalogue holds n + 1 currency units for 1967 and each
// year's balances are one day of (year, 0) cents: every table tells which file it read.
TEST(Report, EveryPageAndItemInTheirOrder)
{
    hl::test::ScratchFolder s("report-all");
    int n = 0;
    std::map<std::string, int> units;
    for (std::string_view name : hl::seriesFiles()) {
        units[std::string(name)] = ++n;
        // The leading 0 is 1966, which has no row. The third file holds 300 hundredths for 1967,
        // so its table must say 3.00.
        hl::test::writeValues(s.path(name), {0, 100 * n});
    }
    for (int y = 1991; y <= 2001; ++y)
        hl::test::writeFile(s.path(hl::test::balanceFile(y)), hl::test::recordBytes({{y, 0}}));
    std::string expected;
    for (int tab = 0; tab < hl::tabCount; ++tab)
        for (int item = 0; item < hl::itemCount(tab); ++item) {
            // An empty line parts two tables, with none before the first or after the last.
            if (!expected.empty()) expected += "\n";
            expected += std::string(hl::tabName(tab)) + ": " +
                        std::string(hl::itemLabel(tab, item)) + ", as recorded\n";
            if (tab == 0) {
                const std::string amount = twoPlaces(1991 + item);
                // Three zeros reach the page's width only because every amount here, 19.91 to
                // 20.01, has two digits before the point. With a single day, maximum, minimum and
                // average all equal its sum and the swing is zero.
                const std::string shown = "000" + amount; // "00019.91", as the page prints it
                expected += "Date\tHusband ($)\tWife ($)\tSum ($)\n" + std::to_string(1991 + item) +
                            "-01-01\t" + amount + "\t0.00\t" + amount + "\n\nMaximum ($)\t" +
                            shown + "\nMinimum ($)\t" + shown + "\nAverage ($)\t" + shown +
                            "\nSwing ($)\t00000.00\n";
                continue;
            }
            // Only the first two Utilities items, Electricity and Gas, have a consumption column.
            const bool energy = tab == hl::utilitiesTab && item <= 1;
            expected += "Year\tAs recorded ($)";
            expected += energy ? "\tConsumption (kWh)\n" : "\n";
            expected += "1967\t";
            expected += std::to_string(units[hl::seriesFile(tab, item)]);
            expected += ".00";
            if (energy) {
                expected += '\t';
                expected += twoPlaces(100 * units[hl::consumptionFile(item)]);
            }
            expected += "\n";
        }
    expected = pounds(expected);
    const tooltest::Outcome r = runTool({"report", s.root().string(), "--view", "recorded"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected);
    // One page: its items alone, in the same words.
    const std::string utilities =
        runTool({"report", s.root().string(), "utilities", "--view", "recorded"}).out;
    const std::size_t from = expected.find("Utilities: Electricity");
    // The match starts at the newline of the empty line between the pages, so the slice keeps the
    // last Utilities table's own line end and drops the separator.
    const std::size_t to = expected.find("\nCar: Capital Cost");
    EXPECT_EQ(utilities, expected.substr(from, to - from));
}

TEST(Report, WrongCalls)
{
    hl::test::ScratchFolder s("report-wrong");
    const std::string dir = s.root().string();
    struct Call {
        std::vector<std::string> args;
        std::string firstLine;
    };
    // The first entry must stay the bare call, as the help check below compares with its usage
    // line.
    const Call calls[] = {
        {{"report"},
         "usage: hearthledger-data report DIR [PAGE [ITEM]] [--view "
         "recorded|corrected|both] [--csv]"},
        {{"report", dir, "--view", "real"},
         "usage: hearthledger-data report DIR [PAGE [ITEM]] "
         "[--view recorded|corrected|both] [--csv]"},
        {{"report", dir, "1", "2", "3"},
         "usage: hearthledger-data report DIR [PAGE [ITEM]] "
         "[--view recorded|corrected|both] [--csv]"},
        {{"report", dir, "Rent"}, "report: no page 'Rent'"},
        {{"report", dir, "8"}, "report: no page '8'"},
        {{"report", dir, "balances", "1990"}, "report: no item '1990'"},
        {{"report", dir, "income", "6"}, "report: no item '6'"},
        {{"report", s.path("none")}, s.path("none") + ": no such folder"},
    };
    for (const Call& c : calls) {
        const tooltest::Outcome r = runTool(c.args);
        EXPECT_EQ(r.status, 2) << c.args.back();
        // Only the first line is compared, so a message may go on after it. With no newline, find
        // gives npos and substr takes the whole text.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.firstLine);
        EXPECT_EQ(r.out, "");
    }
    // Help that is asked for goes to standard output with status 0, while the same usage line
    // after a wrong call goes to standard error with status 2.
    const tooltest::Outcome help = runTool({"report", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.substr(0, help.out.find('\n')), calls[0].firstLine);
}

} // namespace
