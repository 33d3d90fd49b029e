// A page's figures: written by hand for small files, and in agreement with the levels and the
// statistics the pages themselves compute for the sample household.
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
#include "support/scratch.h"
#include "view/state.h"

#include "../tool/tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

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

TEST(StatisticText, WritesAsThePagePrints)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {7, "00000.07"},
        {5000000, "50000.00"},
        {-1234, "-0012.34"},
        {0, "00000.00"},
        {12345678901, "123456789.01"},
        {std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08"}};
    for (auto [cents, text] : cases) {
        std::array<char, 24> out{};
        EXPECT_EQ(std::string(out.data(), statisticText(cents, out)), text);
        EXPECT_STREQ(showInt(cents), text);
    }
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

// The level a series page draws for an amount: its divisor, truncated toward zero, inside
// the plot area.
int levelOf(std::int64_t hundredths, std::int32_t per, int tab, int item)
{
    const int base = seriesBaselines[selectorOf(tab, item)];
    const std::int64_t level = hundredths / per;
    return static_cast<int>(std::clamp<std::int64_t>(level, base - plotBottom, base - plotTop));
}

TEST_F(SampleHousehold, SeriesFiguresGiveThePagesLevels)
{
    std::filesystem::current_path(folder->path("data"));
    for (int tab = 1; tab < tabCount; ++tab)
        for (int item = 0; item < itemCount(tab); ++item) {
            readPageFigures(tab, item, 2, figures);
            const SeriesFigures& f = figures.series;
            const View v{.tab = tab, .item = item, .mode = 2};
            getSeries(seriesFile(tab, item));
            ASSERT_EQ(f.years, std::min(seriesCount - 1, drawnYearCount)) << tab << " " << item;
            const std::int32_t money = divisor[selectorOf(tab, item) + 2];
            for (int k = 0; k < f.years; ++k) {
                const SeriesYear& y = f.rows[k];
                ASSERT_TRUE(y.hasMoney);
                EXPECT_EQ(levelOf(y.recorded, money, tab, item),
                          seriesLevel(v, Trace::recorded, k + 1))
                    << tab << " " << item << " " << y.year;
                EXPECT_EQ(levelOf(y.corrected, money, tab, item),
                          seriesLevel(v, Trace::corrected, k + 1))
                    << tab << " " << item << " " << y.year;
            }
            if (!f.showsConsumption) continue;
            getSeries(consumptionFile(item));
            for (int k = 0; k < f.years; ++k)
                EXPECT_EQ(levelOf(f.rows[k].consumption, divisor[item], tab, item),
                          seriesLevel(v, Trace::consumption, k + 1))
                    << item << " " << f.rows[k].year;
        }
}

TEST_F(SampleHousehold, BalanceFiguresGiveThePagesStatisticsAndLevels)
{
    std::filesystem::current_path(folder->path("data"));
    for (int item = 0; item < balanceYears; ++item)
        for (int mode : {0, 1}) {
            readPageFigures(0, item, mode, figures);
            const BalanceFigures& f = figures.balances;
            const double factor = mode == 1 ? factorOf(item + 25) : 1.0;
            DayLevels dayLevels{};
            const YearStats s = readYear(balanceFile(item), factor, balanceDays(item), dayLevels);
            ASSERT_EQ(f.days, s.records);
            ASSERT_GT(f.days, 0);
            const std::int64_t page[] = {s.maximum, s.minimum, averageOf(s), swingOf(s)};
            const std::int64_t ours[] = {f.maximum, f.minimum, f.average, f.swing};
            for (int k = 0; k < 4; ++k) {
                std::array<char, 24> text{};
                statisticText(ours[k], text);
                EXPECT_STREQ(text.data(), showInt(page[k])) << item << " " << mode << " " << k;
            }
            for (int d = 0; d < f.days; ++d) {
                EXPECT_EQ(balanceLevel(f.rows[d].husband), dayLevels[d][0]) << item << " " << d;
                EXPECT_EQ(balanceLevel(f.rows[d].wife), dayLevels[d][1]) << item << " " << d;
            }
        }
}

} // namespace
} // namespace hl
