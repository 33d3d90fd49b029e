// The eight pages drawn from scratch: files, format, and what every page and each kind of page
// must show by the layout, for the data folder of the fixture.

// Before any X header: Xlib defines None, a name GoogleTest uses.
#include <gtest/gtest.h>

#include "expect.h"
#include "fixture.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace pictest {
namespace {

struct Page {
    std::string file;
    std::string label; // on the tab strip
    int labelOffset;   // from the button's left edge
    std::string link;  // the page's path after the book's base address
};

const std::array<Page, 8> pages{{
    {"balances.png", "Balances", 6, "chap06/savlim.html#applet"},
    {"income.png", "Income", 12, "chap05.html#income_total"},
    {"taxation.png", "Taxation", 6, "chap05.html#taxation"},
    {"house.png", "House", 15, "chap05.html#fixedcosts"},
    {"utilities.png", "Utilities", 4, "chap05.html#utils"},
    {"car.png", "Car", 22, "chap05.html#carcost"},
    {"summary.png", "Summary", 9, "chap05.html#summary"},
    {"analysis.png", "Analysis", 7, "chap05.html#analysis"},
}};

const std::array<std::string, 8> headings{
    "",          "INCOME SOURCES", "TAXATION",         "HOUSE COSTS",
    "UTILITIES", "CAR COSTS",      "SPENDABLE INCOME", "THE BOTTOM LINE"};
const std::array<std::string, 8> firstItems{
    "1991",        "Husband's income", "Income Tax",       "Mortgage Payments",
    "Electricity", "Capital Cost",     "A = Gross Income", "SI on Survival Budget"};

const std::string recordedOption = "Show the graph as original monetary values.";
const std::string correctedOption =
    std::string("Show the graph inflation-corrected to ") + pound + "Y2k.";
const std::string bothOption = "Show both real & inflation-corrected plots.";

const xdrive::Picture& picture(int tab) { return png(pages[tab].file).picture; }

TEST(PagesFromScratch, TheProgramSucceedsAndListsEveryFile)
{
    const Drawing& d = drawing();
    ASSERT_EQ(d.outcome.status, 0) << d.outcome.err;
    for (const Page& p : pages)
        EXPECT_NE(d.outcome.out.find(d.out + "/" + p.file + "\n"), std::string::npos) << p.file;
    std::vector<std::string> expected;
    for (const Page& p : pages) expected.push_back(p.file);
    expected.insert(expected.end(),
                    {"analysis-per-person-per-day-corrected.png", "balances-1995-recorded.png",
                     "house-house-insurance-recorded.png", "utilities-gas-both.png"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entryNames(d.out), expected);
}

TEST(PagesFromScratch, EachIsTheWholeWindowAsEightBitRgb)
{
    for (const Page& p : pages) {
        const PngFile& f = png(p.file);
        ASSERT_EQ(f.error, "") << p.file;
        EXPECT_EQ(f.bitDepth, 8) << p.file;
        EXPECT_EQ(f.colourType, 2) << p.file;
        EXPECT_EQ(f.picture.width, 640) << p.file;
        EXPECT_EQ(f.picture.height, 480) << p.file;
    }
}

TEST(PagesFromScratch, TabStripShowsTheCurrentTabInWhite)
{
    for (int tab = 0; tab < 8; ++tab) {
        const xdrive::Picture& pic = picture(tab);
        SCOPED_TRACE(pages[tab].file);
        for (int i = 0; i < 8; ++i) {
            const int left = 34 + 73 * i; // button i: x left to left + 60, rows 17 to 37
            EXPECT_TRUE(pixelIs(pic, left, 17, gridGrey));
            EXPECT_TRUE(pixelIs(pic, left + 1, 18, gridGrey));
            EXPECT_TRUE(pixelIs(pic, left + 60, 37, gridGrey));
            EXPECT_TRUE(pixelIs(pic, left - 1, 27, black));
            EXPECT_TRUE(pixelIs(pic, left + 61, 27, black));
            EXPECT_TRUE(pixelIs(pic, left + 30, 16, black));
            EXPECT_TRUE(pixelIs(pic, left + 30, 38, black));
            EXPECT_TRUE(textIs(pic, pages[i].label, left + pages[i].labelOffset, 32,
                               i == tab ? white : textGrey, gridGrey));
        }
    }
}

TEST(PagesFromScratch, LinkLineNamesThePageOfTheBook)
{
    const std::string base = HL_BOOK;
    for (int tab = 0; tab < 8; ++tab) {
        SCOPED_TRACE(pages[tab].file);
        EXPECT_TRUE(textIs(picture(tab), base + pages[tab].link, 34, 447, yellow));
    }
}

TEST(PagesFromScratch, SeriesPagesShowHeadingGridFirstItemAndCorrectedView)
{
    for (int tab = 1; tab < 8; ++tab) {
        const xdrive::Picture& pic = picture(tab);
        SCOPED_TRACE(pages[tab].file);
        EXPECT_TRUE(textIs(pic, headings[tab], 335, 71, textGrey));
        // The grid left of the first year drawn (x 114): the left edge and a row line.
        EXPECT_TRUE(pixelIs(pic, 79, 150, gridGrey));
        EXPECT_TRUE(pixelIs(pic, 100, 186, gridGrey));
        EXPECT_TRUE(pixelIs(pic, 100, 190, black));
        // The decade axis below the plot.
        EXPECT_TRUE(textIs(pic, "1960s", 91, 290, textGrey));
        EXPECT_TRUE(pixelIs(pic, 150, 273, textGrey));
        EXPECT_TRUE(textIs(pic, firstItems[tab], 335, 91, green));
        EXPECT_TRUE(textIs(pic, recordedOption, 34, 319, textGrey));
        EXPECT_TRUE(textIs(pic, correctedOption, 34, 337, yellow));
        EXPECT_TRUE(textIs(pic, bothOption, 34, 355, textGrey));
    }
}

TEST(PagesFromScratch, MoneyScalesOfThePages)
{
    // Top and zero labels; the Summary page shares the Income page's labels.
    const std::string p(1, pound);
    EXPECT_TRUE(textIs(picture(1), "+" + p + "40k", 34, 71, textGrey));
    EXPECT_TRUE(textIs(picture(1), " " + p + "00k", 34, 231, textGrey));
    EXPECT_TRUE(textIs(picture(3), " " + p + " 5k", 34, 71, textGrey));
    EXPECT_TRUE(textIs(picture(4), p + "2.5k", 34, 71, textGrey));
    EXPECT_TRUE(textIs(picture(6), "+" + p + "40k", 34, 71, textGrey));
    EXPECT_TRUE(textIs(picture(7), "+" + p + "20k", 34, 71, textGrey));
    EXPECT_TRUE(textIs(picture(7), " " + p + "00k", 34, 151, textGrey));
}

TEST(PagesFromScratch, HouseShowsItsFirstItemInflationCorrected)
{
    const xdrive::Picture& pic = picture(3);
    // 1995 spans x 254 to 259: 100000 cents x 1.1458806763471094 / 2500 = 45.8, level 45
    // above the zero line at 266.
    EXPECT_TRUE(pixelIs(pic, 256, 221, yellow));
    EXPECT_TRUE(pixelIs(pic, 256, 222, black));
    // Not the recorded trace: level 40 would be on the grid line at 226, drawn over it.
    EXPECT_TRUE(pixelIs(pic, 256, 226, gridGrey));
}

TEST(PagesFromScratch, UtilitiesShowsTheElectricityEnergyScale)
{
    // Item 0 is Electricity: the red energy scale of row 0 at the right of the plot, though
    // the folder has neither of its files.
    const xdrive::Picture& pic = picture(4);
    EXPECT_TRUE(textIs(pic, "5Mwh ", 292, 71, red));
    EXPECT_TRUE(textIs(pic, "0Mwh ", 292, 271, red));
    EXPECT_TRUE(pixelIs(pic, 285, 150, red));
    EXPECT_TRUE(pixelIs(pic, 288, 106, red));
}

TEST(PagesFromScratch, BalancesShows1991InflationCorrected)
{
    const xdrive::Picture& pic = picture(0);
    EXPECT_TRUE(textIs(pic, "YEAR", 465, 71, textGrey));
    EXPECT_TRUE(textIs(pic, "1991", 465, 91, green));
    EXPECT_TRUE(textIs(pic, "1992", 465, 109, textGrey));
    EXPECT_TRUE(textIs(pic, "2001", 465, 271, textGrey));
    EXPECT_TRUE(textIs(pic, recordedOption, 34, 402, textGrey));
    EXPECT_TRUE(textIs(pic, correctedOption, 34, 420, yellow));
    // The savings limit: 266 - 1.2879004329004329 x 120 = 111.45, row 111; the grid line of
    // 146 where it stands as recorded.
    EXPECT_TRUE(pixelIs(pic, 200, 111, red));
    EXPECT_TRUE(pixelIs(pic, 67, 111, red));
    EXPECT_TRUE(pixelIs(pic, 431, 111, red));
    EXPECT_TRUE(pixelIs(pic, 200, 146, gridGrey));
    // Each day: 50000 x 1.2879... = 64395 cents, level 25; 25000 x 1.2879... = 32197, level
    // 12; the sum trace adds the two levels, 37.
    EXPECT_TRUE(pixelIs(pic, 200, 241, blue));
    EXPECT_TRUE(pixelIs(pic, 200, 254, pink));
    EXPECT_TRUE(pixelIs(pic, 200, 229, green));
    EXPECT_TRUE(pixelIs(pic, 200, 236, black));
    // Month lines, axis and statistics: 64395 + 32197 = 96592 cents every day.
    EXPECT_TRUE(pixelIs(pic, 98, 150, gridGrey));
    EXPECT_TRUE(textIs(pic, "Jan", 74, 293, textGrey));
    EXPECT_TRUE(textIs(pic, std::string("Maximum ") + pound, 34, 321, textGrey));
    EXPECT_TRUE(textIs(pic, "00965.92", 92, 321, white));
    EXPECT_TRUE(textIs(pic, "00965.92", 92, 357, white));
    EXPECT_TRUE(textIs(pic, "00000.00", 92, 375, white));
    EXPECT_TRUE(textIs(pic, "The horizontal red line in the graph", 389, 318, red));
}

} // namespace
} // namespace pictest
