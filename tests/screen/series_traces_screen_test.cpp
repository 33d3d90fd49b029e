// The traces of the series pages: view modes and the options band, levels worked out by hand,
// the consumption trace and the energy scale.
#include "series_checks.h"

#include <vector>

namespace series {
namespace {

const std::vector<std::uint32_t> consumptionColours{colour::red};

// Income, 25000 cents a pixel, zero on row 226. Entry i's level spans x 109 + 5i to 114 + 5i.
const Values income{2 * 25000,  4 * 25000,  40 * 25000, 24999,      -25000,      -24999,
                    10 * 25000, 10 * 25000, 10 * 25000, 10 * 25000, 10 * 25000,  10 * 25000,
                    10 * 25000, 10 * 25000, 10 * 25000, 10 * 25000, 10 * 25000,  10 * 25000,
                    10 * 25000, 10 * 25000, 10 * 25000, 10 * 25000, 10 * 25000,  10 * 25000,
                    10 * 25000, 10 * 25000, 10 * 25000, 10 * 25000, 10 * 25000,  10 * 25000,
                    10 * 25000, 10 * 25000, 10 * 25000, 10 * 25000, 1000 * 25000};

// As recorded: 1967 level 4, 1968 40, 1969 0, 1970 -1, 1971 0, 1999 10.
const std::vector<Probe> greenLevels{{116, 222, colour::green}, {121, 186, colour::green},
                                     {126, 226, colour::green}, {131, 227, colour::green},
                                     {136, 226, colour::green}, {276, 216, colour::green}};
// Corrected: 1967 4 x 10.686 = 42.7, 1968 416 limited to 160, 1969 9.84, 1970 -9.40,
// 1971 -8.71, 1999 10.18: levels 42, 160, 9, -9, -8, 10.
const std::vector<Probe> yellowLevels{{116, 184, colour::yellow}, {121, 66, colour::yellow},
                                      {126, 217, colour::yellow}, {131, 235, colour::yellow},
                                      {136, 234, colour::yellow}, {276, 216, colour::yellow}};
// Both: the yellow over the green where they meet (1999); the green elsewhere still shows.
const std::vector<Probe> bothLevels{
    {116, 222, colour::green},  {121, 186, colour::green},  {126, 226, colour::green},
    {131, 227, colour::green},  {116, 184, colour::yellow}, {121, 66, colour::yellow},
    {126, 217, colour::yellow}, {131, 235, colour::yellow}, {276, 216, colour::yellow}};

struct OptionClick {
    int x, y;
    bool reachesOptions;
    std::array<bool, 3> lit{};
};

using ViewModes = SeriesTest;

// The lit options and the traces follow the click; clicks above, below or beside the band but
// in the page column redraw the plot with the view unchanged (the series changed first shows
// it), and clicks right of the page column or left of it do nothing.
TEST_F(ViewModes, FollowTheOptionsBandAndItsSharedRows)
{
    folder().writeSeries("inc_me.dat", income);
    expectProbes(drawWindow(1), yellowLevels);
    View view = View::fresh(1);
    Canvas expected = page(view);

    // Each click outside the band follows a view that a wrongly reached option would change.
    const std::vector<OptionClick> clicks{{100, optionY(0), true, {true, false, false}},
                                          {100, 321, true, {true, true, false}},
                                          {100, 339, true, {false, true, true}},
                                          {100, 355, true, {false, false, true}},
                                          {100, 309, false},
                                          {100, 305, false},
                                          {100, 303, false},
                                          {100, 310, true, {true, false, false}},
                                          {100, 356, false},
                                          {290, optionY(1), true, {false, true, false}},
                                          {34, optionY(2), true, {false, false, true}},
                                          {291, optionY(1), false},
                                          {310, optionY(1), false},
                                          {33, optionY(1), false}};
    for (const OptionClick& c : clicks) {
        SCOPED_TRACE("click at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
        const bool pageColumn = 34 <= c.x && c.x <= 290;
        if (c.reachesOptions) {
            folder().writeSeries("inc_me.dat", income);
            view = view.options(c.lit);
            expected = page(view);
        } else {
            change(folder(), "inc_me.dat");
            if (pageColumn) expected = page(view);
        }
        xdrive::Picture shot = clickTo(c.x, c.y, expected);
        expectPage(shot, expected);
        if (c.reachesOptions)
            expectProbes(shot, view.mode == 0   ? greenLevels
                               : view.mode == 1 ? yellowLevels
                                                : bothLevels);
    }
}

using Consumption = SeriesTest;

// Electricity: the red trace leaves out the years at 0 and the risers from 0; the energy scale
// shows row 0. Gas shows row 1. The other items leave the strip cleared and empty.
TEST_F(Consumption, LeavesOutZeroYearsAndTheStripFollowsTheItem)
{
    // Money high up, out of the way: 150 pixels of 1250 cents, corrected limited to row 66.
    folder().writeSeries("utelec.dat", Values(35, 150 * 1250));
    Values kwh(35, 0);
    for (int i = 15; i <= 20; ++i) kwh[static_cast<std::size_t>(i)] = 12 * 2500; // 1981-1986
    for (int i = 23; i <= 34; ++i) kwh[static_cast<std::size_t>(i)] = 20 * 2500; // from 1989
    folder().writeSeries("elekwh.dat", kwh);

    xdrive::Picture shot = drawWindow(utilitiesTab);
    expectPage(shot, page(View::fresh(utilitiesTab)));
    // 1967 to 1980 are 0: their levels would span x 114 to 184.
    expectAbsent(shot, Rect{plotLeft, plotTop, 183, plotBottom}, consumptionColours,
                 "the consumption trace");
    expectProbes(shot, {{186, 254, colour::red},   // 1981 at level 12
                        {184, 260, colour::black}, // ... with no riser from 0
                        {214, 260, colour::red},   // the fall to 0 in 1987
                        {217, 266, colour::grid},  // ... and no level at 0
                        {224, 250, colour::black}, // no riser from 0 in 1989
                        {226, 246, colour::red}}); // its level 20
    for (int k = 0; k < 6; ++k) {
        auto mismatch = xdrive::compareText(
            screen::server(), shot,
            {std::string(energyLabel(0, k)), 292, 71 + 40 * k, colour::red, colour::black});
        EXPECT_FALSE(mismatch) << "energy label " << k << ": " << mismatch->describe();
    }

    View view = View::fresh(utilitiesTab);
    for (int k : {1, 2, 3, 4, 5, 0}) {
        SCOPED_TRACE("item " + std::to_string(k));
        view = view.picked(k);
        Canvas expected = page(view);
        shot = clickTo(400, itemY(k), expected);
        expectPage(shot, expected);
        if (k < 2) continue;
        expectAbsent(shot, Rect{285, 61, 324, 270},
                     {colour::red, colour::grid, colour::text, colour::white},
                     "the energy strip is not empty");
        expectAbsent(shot, plotArea, consumptionColours, "a consumption trace");
    }
}

} // namespace
} // namespace series
