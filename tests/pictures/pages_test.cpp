// The eight pages drawn from scratch and the named views: the files the program writes and
// their format. What each shows is the viewer's window, pixel for pixel
// (same_as_window_screen_test.cpp), which the screen tests check against the layout.

// Before any X header: Xlib defines None, a name GoogleTest uses.
#include <gtest/gtest.h>

#include "fixture.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace pictest {
namespace {

const std::array<std::string, 8> pages{"balances.png", "income.png",    "taxation.png",
                                       "house.png",    "utilities.png", "car.png",
                                       "summary.png",  "analysis.png"};
// The pictures of the named views, as the program names them.
const std::array<std::string, 4> views{
    "analysis-per-person-per-day-corrected.png", "balances-1995-recorded.png",
    "house-house-insurance-recorded.png", "utilities-gas-both.png"};

// Every picture of the run, sorted.
std::vector<std::string> allFiles()
{
    std::vector<std::string> files(pages.begin(), pages.end());
    files.insert(files.end(), views.begin(), views.end());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(PagesFromScratch, TheProgramSucceedsAndListsEveryFile)
{
    const Drawing& d = drawing();
    ASSERT_EQ(d.outcome.status, 0) << d.outcome.err;
    for (const std::string& p : pages)
        EXPECT_NE(d.outcome.out.find(d.out + "/" + p + "\n"), std::string::npos) << p;
    EXPECT_EQ(entryNames(d.out), allFiles());
}

TEST(PagesFromScratch, EachIsTheWholeWindowAsEightBitRgb)
{
    for (const std::string& p : allFiles()) {
        const PngFile& f = png(p);
        ASSERT_EQ(f.error, "") << p;
        EXPECT_EQ(f.bitDepth, 8) << p;
        EXPECT_EQ(f.colourType, 2) << p;
        EXPECT_EQ(f.picture.width, 640) << p;
        EXPECT_EQ(f.picture.height, 480) << p;
    }
}

} // namespace
} // namespace pictest
