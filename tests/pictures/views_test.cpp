// Views named on the command line: each reached by clicks from its page drawn from scratch,
// so the picture shows the item and view mode picked, in the menu, the options and the plot.

// Before any X header: Xlib defines None, a name GoogleTest uses.
#include <gtest/gtest.h>

#include "expect.h"
#include "fixture.h"

#include <string>

namespace pictest {
namespace {

const std::string recordedOption = "Show the graph as original monetary values.";
const std::string correctedOption =
    std::string("Show the graph inflation-corrected to ") + pound + "Y2k.";
const std::string bothOption = "Show both real & inflation-corrected plots.";

const xdrive::Picture& picture(const std::string& file)
{
    const PngFile& f = png(file);
    EXPECT_EQ(f.error, "");
    EXPECT_EQ(f.bitDepth, 8);
    EXPECT_EQ(f.colourType, 2);
    return f.picture;
}

TEST(NamedViews, Balances1995AsRecorded)
{
    const xdrive::Picture& pic = picture("balances-1995-recorded.png");
    EXPECT_TRUE(textIs(pic, "1991", 465, 91, textGrey));
    EXPECT_TRUE(textIs(pic, "1995", 465, 163, green));
    EXPECT_TRUE(textIs(pic, recordedOption, 34, 402, green));
    EXPECT_TRUE(textIs(pic, correctedOption, 34, 420, textGrey));
    // As recorded the limit stands 120 levels above the zero line at 266.
    EXPECT_TRUE(pixelIs(pic, 200, 146, red));
    EXPECT_TRUE(pixelIs(pic, 200, 111, black));
    // 75000 and 37500 cents as read: levels 30 and 15, the sum 45.
    EXPECT_TRUE(pixelIs(pic, 200, 236, blue));
    EXPECT_TRUE(pixelIs(pic, 200, 251, pink));
    EXPECT_TRUE(pixelIs(pic, 200, 221, green));
    // Nothing of 1991's traces is left.
    EXPECT_TRUE(pixelIs(pic, 200, 241, black));
    EXPECT_TRUE(pixelIs(pic, 200, 229, black));
    EXPECT_TRUE(textIs(pic, "01125.00", 92, 321, white));
    EXPECT_TRUE(textIs(pic, "00000.00", 92, 375, white));
}

TEST(NamedViews, HouseInsuranceAsRecordedByNumbers)
{
    // "3:2:0": tab 3, item 2, view mode 0.
    const xdrive::Picture& pic = picture("house-house-insurance-recorded.png");
    EXPECT_TRUE(textIs(pic, "HOUSE COSTS", 335, 71, textGrey));
    EXPECT_TRUE(textIs(pic, "Mortgage Payments", 335, 91, textGrey));
    EXPECT_TRUE(textIs(pic, "House Insurance", 335, 127, green));
    EXPECT_TRUE(textIs(pic, recordedOption, 34, 319, green));
    EXPECT_TRUE(textIs(pic, correctedOption, 34, 337, textGrey));
    EXPECT_TRUE(textIs(pic, bothOption, 34, 355, textGrey));
    // 50000 cents / 2500 = level 20 over the zero line at 266, every year from 1967 (x 114)
    // to 1999 (ending at x 279); 1990 spans x 229 to 234.
    EXPECT_TRUE(pixelIs(pic, 231, 246, green));
    EXPECT_TRUE(pixelIs(pic, 114, 246, green));
    EXPECT_TRUE(pixelIs(pic, 279, 246, green));
    EXPECT_TRUE(pixelIs(pic, 280, 246, black));
    // No corrected trace: 50000 x 1.4082410300104138 / 2500 = 28.2 would be at row 238.
    EXPECT_TRUE(pixelIs(pic, 231, 238, black));
    // Nor the mortgage trace of item 0 (level 45 in 1995 at row 221).
    EXPECT_TRUE(pixelIs(pic, 256, 221, black));
}

TEST(NamedViews, GasWithBothTracesAndConsumption)
{
    const xdrive::Picture& pic = picture("utilities-gas-both.png");
    EXPECT_TRUE(textIs(pic, "Electricity", 335, 91, textGrey));
    EXPECT_TRUE(textIs(pic, "Gas", 335, 109, green));
    EXPECT_TRUE(textIs(pic, recordedOption, 34, 319, textGrey));
    EXPECT_TRUE(textIs(pic, correctedOption, 34, 337, textGrey));
    EXPECT_TRUE(textIs(pic, bothOption, 34, 355, white));
    // 1990, x 229 to 234: 25000 cents / 1250 = level 20; x 1.4082410300104138 = 28.2, level
    // 28; 1250000 hundredths of a kWh / 25000 = level 50. Zero line 266.
    EXPECT_TRUE(pixelIs(pic, 231, 246, green));
    EXPECT_TRUE(pixelIs(pic, 231, 238, yellow));
    EXPECT_TRUE(pixelIs(pic, 231, 216, red));
    // The gas energy scale, row 1.
    EXPECT_TRUE(textIs(pic, "50Mwh", 292, 71, red));
    EXPECT_TRUE(textIs(pic, "00Mwh", 292, 271, red));
}

TEST(NamedViews, PerPersonPerDayByLabelTakesItsOwnScale)
{
    const xdrive::Picture& pic = picture("analysis-per-person-per-day-corrected.png");
    EXPECT_TRUE(textIs(pic, "SI on Survival Budget", 335, 91, textGrey));
    EXPECT_TRUE(textIs(pic, "Per Person Per Day", 335, 217, green));
    EXPECT_TRUE(textIs(pic, correctedOption, 34, 337, yellow));
    // The money scale of this item: zero on row 226, 10 units per 40 rows.
    const std::string p(1, pound);
    EXPECT_TRUE(textIs(pic, " +" + p + "40", 34, 71, textGrey));
    EXPECT_TRUE(textIs(pic, "  " + p + " 0", 34, 231, textGrey));
    // 1990: 1000 cents x 1.4082410300104138 / 25 = 56.3, level 56 over row 226.
    EXPECT_TRUE(pixelIs(pic, 231, 170, yellow));
    EXPECT_TRUE(pixelIs(pic, 231, 171, black));
}

} // namespace
} // namespace pictest
