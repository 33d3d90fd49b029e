// The frame of every series page and the scale selector.
#include "series_checks.h"

#include <vector>

namespace series {
namespace {

class SeriesPage : public SeriesTest, public ::testing::WithParamInterface<int> {};

// Heading, money scale, decade axis, grid, menu with item 0 chosen, view options with option 1
// chosen, the inflation-corrected trace of item 0, the link line, and the tab's label in white.
TEST_P(SeriesPage, IsDrawnFromScratchWithItsDefaults)
{
    const int tab = GetParam();
    xdrive::Picture shot = drawWindow(tab);
    expectPage(shot, page(View::fresh(tab)));
}

INSTANTIATE_TEST_SUITE_P(SeriesTabs, SeriesPage, ::testing::Range(1, 8),
                         [](const auto& tab) { return std::string(tabLabel(tab.param)); });

using ScaleSelector = SeriesTest;

// The same cents stand 40 pixels above the zero line of row 226 for "Per Person Per Day"
// (25 cents a pixel) and on the zero line of row 146 for the other items (25000 a pixel).
TEST_F(ScaleSelector, AnalysisPerPersonPerDayHasItsOwnScaleAndThePageComesBackToItsOwn)
{
    folder().writeSeries("pppd.dat", Values(35, 1000));
    folder().writeSeries("surp3.dat", Values(35, 1000));
    drawWindow(analysisTab);
    View view = View::fresh(analysisTab);
    // Inflation-corrected 1000 cents: 40 x the factor pixels, 160 at most above row 226.
    const std::vector<Probe> perDay{{276, 186, colour::yellow}, // 1999: 40.7 -> 40
                                    {231, 170, colour::yellow}, // 1990: 56.3 -> 56
                                    {116, 66, colour::yellow},  // 1967: 427 -> 160
                                    {276, 146, colour::grid}};  // not on row 146
    const std::vector<Probe> other{{276, 146, colour::yellow},  // 0.04 -> 0
                                   {116, 146, colour::yellow},  // 1967: 0.43 -> 0
                                   {276, 186, colour::grid}};

    for (int k : {7, 0, 1, 2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE("after picking item " + std::to_string(k));
        view = view.picked(k);
        Canvas expected = page(view);
        xdrive::Picture shot = clickTo(400, itemY(k), expected);
        expectPage(shot, expected);
        if (k == 7) expectProbes(shot, perDay);
        if (k == 0) expectProbes(shot, other);
    }
    SCOPED_TRACE("drawn from scratch after item 7");
    expectPage(drawWindow(analysisTab), page(View::fresh(analysisTab)));
}

} // namespace
} // namespace series
