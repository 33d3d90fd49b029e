// A page's figures: written by hand for small files; the corrected levels they give; and the
// sample household's pages drawing what the table of their figures says.
#include "balances/plot.h"
#include "data/catalogue.h"
#include "data/factors.h"
#include "data/figures_table.h"
#include "data/page_figures.h"
#include "data/reader.h"
#include "data/scales.h"
#include "draw/palette.h"
#include "series/plot.h"
#include "support/data_files.h"
#include "support/recorder.h"
#include "support/scratch.h"
#include "view/state.h"

#include "../tool/tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace hl {
namespace {

PageFigures figures; // too big for the stack of a test

std::string table(int tab, int item, int mode, TableForm form = TableForm::text)
{
    readPageFigures(tab, item, mode, figures);
    std::string out(tableCapacity, '\0');
    out.resize(writeFiguresTable(figures, form, out));
    return out;
}

TEST(PageFigures, SeriesAsRecordedCorrectedAndBoth)
{
    test::WorkingFolder dir;
    // 1966 only starts the first riser; the file ends after 1969.
    test::writeValues("inc_me.dat", {100000, 250000, -123, 7});
    // 250000 x 10.686242816091953 = 2671560.70..., -123 x 10.418665732796358 = -1281.49...,
    // 7 x 9.844639311714097 = 68.91...: truncated toward zero.
    EXPECT_EQ(table(1, 0, 0), "Income: Husband's income, as recorded\n"
                              "Year\tAs recorded (\xC2\xA3)\n"
                              "1967\t2500.00\n"
                              "1968\t-1.23\n"
                              "1969\t0.07\n");
    EXPECT_EQ(table(1, 0, 1), "Income: Husband's income, inflation-corrected to year-2000 money\n"
                              "Year\tInflation-corrected (\xC2\xA3 of 2000)\n"
                              "1967\t26715.60\n"
                              "1968\t-12.81\n"
                              "1969\t0.68\n");
    EXPECT_EQ(table(1, 0, 2),
              "Income: Husband's income, as recorded and inflation-corrected to year-2000 money\n"
              "Year\tAs recorded (\xC2\xA3)\tInflation-corrected (\xC2\xA3 of 2000)\n"
              "1967\t2500.00\t26715.60\n"
              "1968\t-1.23\t-12.81\n"
              "1969\t0.07\t0.68\n");
}

TEST(PageFigures, UtilitiesConsumptionInKwhAndShortOrMissingFiles)
{
    test::WorkingFolder dir;
    test::writeValues("utelec.dat", {0, 12345});           // money for 1967 only
    test::writeValues("elekwh.dat", {0, 250000, 0, 2499}); // consumption to 1969
    EXPECT_EQ(table(4, 0, 0), "Utilities: Electricity, as recorded\n"
                              "Year\tAs recorded (\xC2\xA3)\tConsumption (kWh)\n"
                              "1967\t123.45\t2500.00\n"
                              "1968\t\t0.00\n"
                              "1969\t\t24.99\n");
    // No file at all: the heading and the column names, and no row.
    EXPECT_EQ(table(4, 1, 1), "Utilities: Gas, inflation-corrected to year-2000 money\n"
                              "Year\tInflation-corrected (\xC2\xA3 of 2000)\tConsumption (kWh)\n");
    // Items without a consumption file have no such column.
    test::writeValues("utmai.dat", {0, 100});
    EXPECT_EQ(table(4, 2, 0), "Utilities: Boiler Maintenance, as recorded\n"
                              "Year\tAs recorded (\xC2\xA3)\n"
                              "1967\t1.00\n");
}

TEST(PageFigures, BalancesDaysAndStatistics)
{
    test::WorkingFolder dir;
    // Three whole records and half of a fourth, which is not read.
    test::writeFile("sav1991.dat",
                    test::recordBytes({{100000, 50000}, {-20000, 1}, {300000, 250000}},
                                      std::string(4, '\x01')));
    // Sums 150000, -19999, 550000; average 680001 / 3 = 226667 (truncated); swing 569999.
    EXPECT_EQ(table(0, 0, 0), "Balances: 1991, as recorded\n"
                              "Date\tHusband (\xC2\xA3)\tWife (\xC2\xA3)\tSum (\xC2\xA3)\n"
                              "1991-01-01\t1000.00\t500.00\t1500.00\n"
                              "1991-01-02\t-200.00\t0.01\t-199.99\n"
                              "1991-01-03\t3000.00\t2500.00\t5500.00\n"
                              "\n"
                              "Maximum (\xC2\xA3)\t05500.00\n"
                              "Minimum (\xC2\xA3)\t-0199.99\n"
                              "Average (\xC2\xA3)\t02266.67\n"
                              "Swing (\xC2\xA3)\t05699.99\n");
    // Corrected by 1991's 1.2879004329004329: 128790.04.. 64395.02.. -25758.00.. 1.28..
    // 386370.12.. 321975.10..; sums 193185, -25757, 708345; average 875773 / 3 = 291924.
    EXPECT_EQ(table(0, 0, 1), "Balances: 1991, inflation-corrected to year-2000 money\n"
                              "Date\tHusband (\xC2\xA3)\tWife (\xC2\xA3)\tSum (\xC2\xA3)\n"
                              "1991-01-01\t1287.90\t643.95\t1931.85\n"
                              "1991-01-02\t-257.58\t0.01\t-257.57\n"
                              "1991-01-03\t3863.70\t3219.75\t7083.45\n"
                              "\n"
                              "Maximum (\xC2\xA3)\t07083.45\n"
                              "Minimum (\xC2\xA3)\t-0257.57\n"
                              "Average (\xC2\xA3)\t02919.24\n"
                              "Swing (\xC2\xA3)\t07341.02\n");
    // The page has no third view: "both" shows the money as recorded, as the page does.
    EXPECT_EQ(table(0, 0, 2), table(0, 0, 0));
    // A missing year: no day and no statistics.
    EXPECT_EQ(table(0, 10, 1), "Balances: 2001, inflation-corrected to year-2000 money\n"
                               "Date\tHusband (\xC2\xA3)\tWife (\xC2\xA3)\tSum (\xC2\xA3)\n");
}

TEST(PageFigures, LeapYearsEndOnTheirLastDay)
{
    test::WorkingFolder dir;
    test::writeFile("sav1992.dat", test::recordBytes(test::sameEveryDay(367, 1, 2)));
    test::writeFile("sav1993.dat", test::recordBytes(test::sameEveryDay(366, 1, 2)));
    readPageFigures(0, 1, 0, figures);
    ASSERT_EQ(figures.balances.days, 366);
    EXPECT_EQ(figures.balances.rows[59].month * 100 + figures.balances.rows[59].day, 229);
    EXPECT_EQ(figures.balances.rows[365].month * 100 + figures.balances.rows[365].day, 1231);
    readPageFigures(0, 2, 0, figures);
    ASSERT_EQ(figures.balances.days, 365);
    EXPECT_EQ(figures.balances.rows[59].month * 100 + figures.balances.rows[59].day, 301);
}

TEST(PageFigures, TablesInCsvAndHtml)
{
    test::WorkingFolder dir;
    test::writeValues("surp3.dat", {0, -250, 1});
    EXPECT_EQ(table(7, 0, 0, TableForm::csv), "\"Analysis: SI on Survival Budget, as recorded\"\n"
                                              "Year,As recorded (\xC2\xA3)\n"
                                              "1967,-2.50\n"
                                              "1968,0.01\n");
    test::writeFile("sav1991.dat", test::recordBytes({{1, 2}}));
    EXPECT_EQ(table(0, 0, 0, TableForm::html),
              "<meta charset=\"utf-8\">\n<table>\n"
              "<caption>Balances: 1991, as recorded</caption>\n"
              "<thead>\n<tr><th>Date</th><th>Husband (\xC2\xA3)</th><th>Wife (\xC2\xA3)</th>"
              "<th>Sum (\xC2\xA3)</th></tr>\n</thead>\n"
              "<tbody>\n<tr><td>1991-01-01</td><td>0.01</td><td>0.02</td><td>0.03</td></tr>\n"
              "</tbody>\n<tbody>\n"
              "<tr><th>Maximum (\xC2\xA3)</th><td>00000.03</td></tr>\n"
              "<tr><th>Minimum (\xC2\xA3)</th><td>00000.03</td></tr>\n"
              "<tr><th>Average (\xC2\xA3)</th><td>00000.03</td></tr>\n"
              "<tr><th>Swing (\xC2\xA3)</th><td>00000.00</td></tr>\n"
              "</tbody>\n</table>\n");
}

TEST(PageFigures, TheLongestTablesFitTheCapacity)
{
    test::WorkingFolder dir;
    constexpr std::int32_t low = std::numeric_limits<std::int32_t>::min();
    test::writeFile("sav1992.dat", test::recordBytes(test::sameEveryDay(366, low, low)));
    for (TableForm form : {TableForm::text, TableForm::csv, TableForm::html}) {
        readPageFigures(0, 1, 1, figures);
        std::string out(tableCapacity, '\0');
        EXPECT_LE(writeFiguresTable(figures, form, out), tableCapacity);
    }
    // A buffer too short holds the start and says how long the whole is.
    std::string cut(100, '\0');
    EXPECT_EQ(writeFiguresTable(figures, TableForm::html, cut),
              table(0, 1, 1, TableForm::html).size());
    EXPECT_EQ(cut, table(0, 1, 1, TableForm::html).substr(0, 100));
}

// The sample household's data files, made once by the data tool.
class SampleHousehold : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        previous = std::filesystem::current_path();
        folder = new test::ScratchFolder("figures-sample");
        ASSERT_EQ(tooltest::runTool({"import", HL_SAMPLE, folder->path("data")}).status, 0);
    }
    static void TearDownTestSuite()
    {
        std::filesystem::current_path(previous);
        delete folder;
    }
    static std::filesystem::path previous;
    static test::ScratchFolder* folder;
};
std::filesystem::path SampleHousehold::previous;
test::ScratchFolder* SampleHousehold::folder = nullptr;

// The layout's money scales of the series pages: the hundredths per pixel and the zero line's y
// of each, with a page and item that shows it.
struct MoneyScale {
    int tab, item;
    std::int32_t perLevel;
    int baseline;
};
constexpr MoneyScale moneyScales[] = {{1, 0, 25000, 226}, {2, 0, 5000, 266},  {3, 0, 2500, 266},
                                      {4, 0, 1250, 266},  {5, 0, 12500, 266}, {6, 0, 25000, 226},
                                      {7, 0, 25000, 146}, {7, 7, 25, 226}};

// A level as drawn: truncated toward zero, inside the plot area from y 66 to y 266.
int inPlot(std::int64_t level, int baseline)
{
    return static_cast<int>(std::clamp<std::int64_t>(level, baseline - 266, baseline - 66));
}

// The page divides the corrected cents, already truncated, by its divisor. That must give the
// level of the product itself, divided in double precision, at every whole level that can be
// drawn: the values on both sides of each level's edge, for every year's factor and scale.
TEST(SeriesLevels, CorrectedCentsGiveTheLevelOfTheProduct)
{
    for (int entry = 0; entry <= drawnYearCount; ++entry) {
        const double factor = factorOf(entry);
        for (const MoneyScale& s : moneyScales) {
            const View v{.tab = s.tab, .item = s.item};
            for (int level = -121; level <= 201; ++level) {
                const auto edge = static_cast<std::int64_t>(level * double(s.perLevel) / factor);
                for (std::int64_t cents = edge - 2; cents <= edge + 2; ++cents) {
                    const auto value = static_cast<std::int32_t>(cents);
                    const auto product = static_cast<std::int64_t>(value * factor / s.perLevel);
                    SeriesYear year;
                    year.corrected = correctedCents(value, entry);
                    ASSERT_EQ(seriesLevel(v, Trace::corrected, year), inPlot(product, s.baseline))
                        << "entry " << entry << " tab " << s.tab << " value " << value;
                }
            }
        }
    }
}

// Cents of a cell of the table ("-12.34" is -1234).
std::int64_t centsOf(const std::string& cell)
{
    std::string digits;
    for (char c : cell)
        if (c != '.') digits += c;
    return std::stoll(digits);
}

// The lines of the table after its heading and column names, each split at its tabs.
std::vector<std::vector<std::string>> rowsOf(const std::string& table)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(table);
    std::string line;
    for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {
    }
    while (std::getline(lines, line)) {
        std::vector<std::string> cells(1);
        for (char c : line)
            if (c == '\t')
                cells.emplace_back();
            else
                cells.back() += c;
        rows.push_back(cells);
    }
    return rows;
}

// The level lines of a trace (5 pixels wide), by the year they stand for: y of 1967 first.
std::map<int, int> levelLines(std::uint32_t colour)
{
    std::map<int, int> years;
    for (const test::Op& op : test::opsOf(test::Op::Line, colour))
        if (op.y1 == op.y2 && op.x2 == op.x1 + 5) years[drawnFirstYear + (op.x1 - 114) / 5] = op.y1;
    return years;
}

TEST_F(SampleHousehold, SeriesPagesDrawTheFiguresOfTheTable)
{
    std::filesystem::current_path(folder->path("data"));
    for (int tab = 1; tab < tabCount; ++tab)
        for (int item = 0; item < itemCount(tab); ++item) {
            const MoneyScale& s = moneyScales[tab - 1 + (tab == 7 && item == 7 ? 1 : 0)];
            const auto rows = rowsOf(table(s.tab, item, 2));
            ASSERT_FALSE(rows.empty()) << s.tab << " " << item;
            test::ops.clear();
            drawSeriesPlot(View{.tab = s.tab, .item = item, .mode = 2});
            const auto recorded = levelLines(palette::green);
            const auto corrected = levelLines(palette::yellow);
            const auto consumption = levelLines(palette::red);
            ASSERT_EQ(recorded.size(), rows.size()) << s.tab << " " << item;
            ASSERT_EQ(corrected.size(), rows.size()) << s.tab << " " << item;
            for (const auto& cells : rows) {
                const int year = std::stoi(cells[0]);
                auto y = [&](std::size_t column, std::int32_t per) {
                    return s.baseline - inPlot(centsOf(cells[column]) / per, s.baseline);
                };
                EXPECT_EQ(recorded.at(year), y(1, s.perLevel))
                    << s.tab << " " << item << " " << year;
                EXPECT_EQ(corrected.at(year), y(2, s.perLevel))
                    << s.tab << " " << item << " " << year;
                if (cells.size() < 4) continue;
                // The energy scales: 2500 and 25000 hundredths of a kWh a pixel; a zero level
                // draws no line.
                const int energy = y(3, item == 0 ? 2500 : 25000);
                if (energy != s.baseline)
                    EXPECT_EQ(consumption.at(year), energy) << item << " " << year;
                else
                    EXPECT_EQ(consumption.count(year), 0u) << item << " " << year;
            }
        }
}

TEST_F(SampleHousehold, TheBalancesPageDrawsTheFiguresOfTheTable)
{
    std::filesystem::current_path(folder->path("data"));
    for (int item = 0; item < balanceYears; ++item)
        for (int mode : {0, 1}) {
            const auto rows = rowsOf(table(0, item, mode));
            test::ops.clear();
            drawBalancePlot(View{.tab = 0, .item = item, .mode = mode});
            // The days, an empty line, then the four statistics as the page prints them.
            ASSERT_GT(rows.size(), 5u);
            const std::size_t days = rows.size() - 5;
            const auto texts = test::opsOf(test::Op::Text, palette::white);
            ASSERT_EQ(texts.size(), 4u);
            for (std::size_t k = 0; k < 4; ++k)
                EXPECT_EQ(texts[k].text, rows[days + 1 + k][1]) << item << " " << mode << " " << k;
            // Day j of each trace ends at x 67 + j, its level one pixel a 2500 cents, limited to
            // 5 below the zero line and 200 above it; the sum adds the two truncated levels.
            auto level = [](std::int64_t cents) {
                return std::clamp<std::int64_t>(cents / 2500, -5, 200);
            };
            const auto blue = test::opsOf(test::Op::Line, palette::blue);
            const auto pink = test::opsOf(test::Op::Line, palette::pink);
            const auto green = test::opsOf(test::Op::Line, palette::green);
            ASSERT_EQ(blue.size(), days - 1);
            ASSERT_EQ(green.size(), days - 1);
            for (std::size_t j = 1; j < days; ++j) {
                const std::int64_t h = centsOf(rows[j][1]), w = centsOf(rows[j][2]);
                EXPECT_EQ(blue[j - 1].y2, 266 - level(h)) << item << " " << j;
                EXPECT_EQ(pink[j - 1].y2, 266 - level(w)) << item << " " << j;
                EXPECT_EQ(green[j - 1].y2,
                          266 - std::clamp<std::int64_t>(h / 2500 + w / 2500, -5, 200))
                    << item << " " << j;
            }
        }
}

} // namespace
} // namespace hl
