// Series beyond their page's scale: levels stop at the grid's edges.
#include "series_checks.h"

#include <limits>
#include <vector>

namespace series {
namespace {

struct Extreme {
    const char* what;
    int tab, item;
    Values values; // of the item's file
    std::vector<Probe> probes;
    std::string consumption = {}; // a consumption file written with the same values
};

void PrintTo(const Extreme& series, std::ostream* out) { *out << series.what; }

class BeyondThePlot : public SeriesTest, public ::testing::WithParamInterface<Extreme> {};

constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();

Values alternating(std::int32_t even, std::int32_t odd)
{
    Values v;
    for (int i = 0; i < 35; ++i) v.push_back(i % 2 ? odd : even);
    return v;
}

// Series far above and below the scale: every level stops on the top or the bottom grid line,
// and nothing outside the plot area changes, as recorded and inflation-corrected.
TEST_P(BeyondThePlot, LevelsStopAtTheGridsEdgesAndNothingElseChanges)
{
    const Extreme& c = GetParam();
    drawWindow(c.tab);
    View view = View::fresh(c.tab);
    if (c.item != 0) {
        view = view.picked(c.item);
        Canvas expected = page(view);
        clickTo(400, itemY(c.item), expected);
    }
    folder().writeSeries(std::string(item(c.tab, c.item).file), c.values);
    if (!c.consumption.empty()) folder().writeSeries(c.consumption, c.values);
    // The options' rows change with the mode; the plot area is redrawn; nothing else may change.
    const std::vector<Rect> redrawn{plotArea, Rect{34, 305, 292, 357}};
    for (int mode : {1, 0}) {
        SCOPED_TRACE("view mode " + std::to_string(mode));
        xdrive::Picture before = grab();
        xdrive::Picture shot;
        Canvas expected = page(view);
        if (mode == 1) { // a click on the plot redraws it
            shot = clickTo(150, 150, expected);
        } else {
            std::array<bool, 3> lit{};
            lit[static_cast<std::size_t>(mode)] = true;
            view = view.options(lit);
            expected = page(view);
            shot = clickTo(100, optionY(mode), expected);
        }
        expectPage(shot, expected);
        std::string changed = differences(before, shot, wholeWindow, redrawn);
        EXPECT_TRUE(changed.empty()) << "outside the plot area:\n" << changed;
        for (Probe p : c.probes) {
            // As recorded the probes' trace is green.
            if (mode == 0 && p.colour == colour::yellow) p.colour = colour::green;
            EXPECT_EQ(shot.at(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
        }
    }
}

// Entry 2 (1968) spans x 119 to 124, entry 3 (1969) x 124 to 129: probes at x 121 and 126.
INSTANTIATE_TEST_SUITE_P(
    Series, BeyondThePlot,
    ::testing::Values(
        Extreme{"IncomeBothEnds",
                1,
                0,
                alternating(most, least),
                {{121, 66, colour::yellow},
                 {126, 266, colour::yellow},
                 {121, 65, colour::black},
                 {126, 267, colour::black}}},
        Extreme{"IncomeJustBeyond",
                1,
                0,
                alternating(240 * 25000, -41 * 25000),
                {{121, 66, colour::yellow}, {126, 266, colour::yellow}}},
        Extreme{"SummaryBothEnds",
                6,
                2,
                alternating(most, least),
                {{121, 66, colour::yellow}, {126, 266, colour::yellow}}},
        Extreme{"TaxationNegative",
                2,
                3,
                alternating(least, -5000 * 1000),
                {{121, 266, colour::yellow}, {126, 266, colour::yellow}}},
        Extreme{"AnalysisBothEnds",
                7,
                1,
                alternating(200 * 25000, -200 * 25000),
                {{121, 66, colour::yellow}, {126, 266, colour::yellow}}},
        Extreme{
            "AnalysisNegativeInside", 7, 0, Values(35, -40 * 25000), {{276, 186, colour::yellow}}},
        Extreme{"PerPersonPerDayBothEnds",
                7,
                7,
                alternating(most, least),
                {{121, 66, colour::yellow}, {126, 266, colour::yellow}}},
        Extreme{"ElectricityAndItsConsumption",
                4,
                0,
                alternating(most, most),
                {{121, 66, colour::red}},
                "elekwh.dat"},
        Extreme{"CarBothEnds",
                5,
                6,
                alternating(most, least),
                {{121, 66, colour::yellow}, {126, 266, colour::yellow}}}),
    [](const auto& series) { return std::string(series.param.what); });

} // namespace
} // namespace series
