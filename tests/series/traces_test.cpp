// The traces of the series pages: view modes and the options band, levels worked out by hand,
// the consumption trace and energy scale, short files, and series beyond the plot area.
#include "layout.h"
#include "session.h"

#include <limits>
#include <vector>

namespace series {
namespace {

struct Probe {
    int x, y;
    std::uint32_t colour;
};

void expect_probes(const xdrive::Picture& shot, const std::vector<Probe>& probes)
{
    for (const Probe& p : probes)
        EXPECT_EQ(shot.at(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
}

// None of the colours inside the area.
void expect_absent(const xdrive::Picture& shot, const Area& area,
                   const std::vector<std::uint32_t>& colours, const char* what)
{
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x)
            for (std::uint32_t rgb : colours)
                if (shot.at(x, y) == rgb) {
                    ADD_FAILURE() << what << " at (" << x << ", " << y << ")";
                    return;
                }
}

const std::vector<std::uint32_t> money_colours{colour::green, colour::yellow};
const std::vector<std::uint32_t> consumption_colours{colour::red};

// Option clicks: the band of option i is rows 303 + 18i to 321 + 18i for x up to 310, and the
// page passes only x 34 to 290, rows 310 to 355, to the options.
constexpr int option_y(int i) { return 315 + 18 * i; }

// Income, 25000 cents a pixel, zero on row 226. Entry i's level spans x 109 + 5i to 114 + 5i.
const Values income{2 * 25000,  4 * 25000,  40 * 25000, 24999,      -25000,      -24999,
                    10 * 25000, 10 * 25000, 10 * 25000, 10 * 25000, 10 * 25000,  10 * 25000,
                    10 * 25000, 10 * 25000, 10 * 25000, 10 * 25000, 10 * 25000,  10 * 25000,
                    10 * 25000, 10 * 25000, 10 * 25000, 10 * 25000, 10 * 25000,  10 * 25000,
                    10 * 25000, 10 * 25000, 10 * 25000, 10 * 25000, 10 * 25000,  10 * 25000,
                    10 * 25000, 10 * 25000, 10 * 25000, 10 * 25000, 1000 * 25000};

// As recorded: 1967 level 4, 1968 40, 1969 0, 1970 -1, 1971 0, 1999 10.
const std::vector<Probe> green_levels{{116, 222, colour::green}, {121, 186, colour::green},
                                      {126, 226, colour::green}, {131, 227, colour::green},
                                      {136, 226, colour::green}, {276, 216, colour::green}};
// Corrected: 1967 4 x 10.686 = 42.7, 1968 416 limited to 160, 1969 9.84, 1970 -9.40,
// 1971 -8.71, 1999 10.18: levels 42, 160, 9, -9, -8, 10.
const std::vector<Probe> yellow_levels{{116, 184, colour::yellow}, {121, 66, colour::yellow},
                                       {126, 217, colour::yellow}, {131, 235, colour::yellow},
                                       {136, 234, colour::yellow}, {276, 216, colour::yellow}};
// Both: the yellow over the green where they meet (1999); the green elsewhere still shows.
const std::vector<Probe> both_levels{
    {116, 222, colour::green},  {121, 186, colour::green},  {126, 226, colour::green},
    {131, 227, colour::green},  {116, 184, colour::yellow}, {121, 66, colour::yellow},
    {126, 217, colour::yellow}, {131, 235, colour::yellow}, {276, 216, colour::yellow}};

struct OptionClick {
    int x, y;
    bool reaches_options;
    std::array<bool, 3> lit{};
};

using ViewModes = ScreenTest;

// The lit options and the traces follow the click; clicks above, below or beside the band but
// in the page column redraw the plot with the view unchanged (the series changed first shows
// it), and clicks right of the page column or left of it do nothing.
TEST_F(ViewModes, FollowTheOptionsBandAndItsSharedRows)
{
    Session& s = session();
    s.folder().write("inc_me.dat", income);
    expect_probes(s.show_tab(1), yellow_levels);
    View view = View::fresh(1);
    Canvas expected = s.page(view);

    const std::vector<OptionClick> clicks{{100, option_y(0), true, {true, false, false}},
                                          {100, 321, true, {true, true, false}},
                                          {100, 339, true, {false, true, true}},
                                          {100, 355, true, {false, false, true}},
                                          {100, 310, true, {true, false, false}},
                                          {100, 309, false},
                                          {100, 305, false},
                                          {100, 303, false},
                                          {100, 356, false},
                                          {290, option_y(1), true, {false, true, false}},
                                          {34, option_y(2), true, {false, false, true}},
                                          {291, option_y(1), false},
                                          {33, option_y(0), false}};
    for (const OptionClick& c : clicks) {
        SCOPED_TRACE("click at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
        const bool page_column = 34 <= c.x && c.x <= 290;
        if (c.reaches_options) {
            s.folder().write("inc_me.dat", income);
            view = view.options(c.lit);
            expected = s.page(view);
        } else {
            s.folder().change("inc_me.dat");
            if (page_column) expected = s.page(view);
        }
        xdrive::Picture shot = s.click(c.x, c.y, &expected);
        expect_page(shot, expected);
        if (c.reaches_options)
            expect_probes(shot, view.mode == 0   ? green_levels
                                : view.mode == 1 ? yellow_levels
                                                 : both_levels);
    }
}

using Consumption = ScreenTest;

// Electricity: the red trace leaves out the years at 0 and the risers from 0; the energy scale
// shows row 0. Gas shows row 1. The other items leave the strip cleared and empty.
TEST_F(Consumption, LeavesOutZeroYearsAndTheStripFollowsTheItem)
{
    Session& s = session();
    // Money high up, out of the way: 150 pixels of 1250 cents, corrected limited to row 66.
    s.folder().write("utelec.dat", Values(35, 150 * 1250));
    Values kwh(35, 0);
    for (int i = 15; i <= 20; ++i) kwh[static_cast<std::size_t>(i)] = 12 * 2500; // 1981-1986
    for (int i = 23; i <= 34; ++i) kwh[static_cast<std::size_t>(i)] = 20 * 2500; // from 1989
    s.folder().write("elekwh.dat", kwh);

    xdrive::Picture shot = s.show_tab(utilities_tab);
    expect_page(shot, s.page(View::fresh(utilities_tab)));
    // 1967 to 1980 are 0: their levels would span x 114 to 184.
    expect_absent(shot, Area{plot_left, plot_top, 183, plot_bottom}, consumption_colours,
                  "the consumption trace");
    expect_probes(shot, {{186, 254, colour::red},   // 1981 at level 12
                         {184, 260, colour::black}, // ... with no riser from 0
                         {214, 260, colour::red},   // the fall to 0 in 1987
                         {217, 266, colour::grid},  // ... and no level at 0
                         {224, 250, colour::black}, // no riser from 0 in 1989
                         {226, 246, colour::red}}); // its level 20
    for (int k = 0; k < 6; ++k) {
        auto mismatch = xdrive::compare_text(
            s.server(), shot,
            {std::string(energy_label(0, k)), 292, 71 + 40 * k, colour::red, colour::black});
        EXPECT_FALSE(mismatch) << "energy label " << k << ": " << mismatch->describe();
    }

    View view = View::fresh(utilities_tab);
    for (int k : {1, 2, 3, 4, 5, 0}) {
        SCOPED_TRACE("item " + std::to_string(k));
        view = view.picked(k);
        Canvas expected = s.page(view);
        shot = s.click(400, item_y(k), &expected);
        expect_page(shot, expected);
        if (k < 2) continue;
        expect_absent(shot, Area{285, 61, 324, 270},
                      {colour::red, colour::grid, colour::text, colour::white},
                      "the energy strip is not empty");
        expect_absent(shot, plot_area, consumption_colours, "a consumption trace");
    }
}

struct ShortFile {
    const char* what;
    int tab, item;
    std::string bytes;    // of the item's file, or of its consumption file
    bool missing = false; // no file at all
    int last_drawn;       // the last year drawn, 1966 for none
};

void PrintTo(const ShortFile& file, std::ostream* out) { *out << file.what; }

class ShortFiles : public ScreenTest, public ::testing::WithParamInterface<ShortFile> {};

// A file with fewer values than 35, shown after a full one: only the years it holds, nothing of
// the earlier series past them.
TEST_P(ShortFiles, ShowOnlyTheYearsTheyHoldAfterAFullSeries)
{
    Session& s = session();
    const ShortFile& c = GetParam();
    const std::string file = c.tab == utilities_tab && c.item < 2
                                 ? std::string(consumption_file(c.item))
                                 : std::string(item(c.tab, c.item).file);
    if (c.missing)
        s.folder().remove(file);
    else
        s.folder().write_bytes(file, c.bytes);
    const bool consumption = file == consumption_file(0) || file == consumption_file(1);
    // Levels of entry i end at x 114 + 5i; right of the last year, nothing of this series.
    const Area past{115 + 5 * (c.last_drawn - 1966), plot_top, plot_right - 1, plot_bottom};
    s.show_tab(c.tab); // item 0, a full series
    View view = View::fresh(c.tab).picked(c.item);
    Canvas expected = s.page(view);
    xdrive::Picture shot = s.click(400, item_y(c.item), &expected);
    expect_page(shot, expected);
    expect_absent(shot, past, consumption ? consumption_colours : money_colours, "a stale level");

    SCOPED_TRACE("both traces");
    view = view.options({false, false, true});
    expected = s.page(view);
    shot = s.click(100, option_y(2), &expected);
    expect_page(shot, expected);
    expect_absent(shot, past, consumption ? consumption_colours : money_colours, "a stale level");
}

std::string values_bytes(int count, std::int32_t value)
{
    return big_endian(Values(static_cast<std::size_t>(count), value));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShortFiles,
    ::testing::Values(ShortFile{"TenValues", 1, 1, values_bytes(10, 30 * 25000), false, 1975},
                      ShortFile{"TenValuesAndAPart", 1, 2,
                                values_bytes(10, -5 * 25000) + "\x01\x02", false, 1975},
                      ShortFile{"OneValue", 1, 3, values_bytes(1, 20 * 25000), false, 1966},
                      ShortFile{"Empty", 1, 4, "", false, 1966},
                      ShortFile{"Missing", 6, 3, "", true, 1966},
                      ShortFile{"ThirtyFourValues", 3, 2, values_bytes(34, 3 * 2500), false, 1999},
                      ShortFile{"ShortGas", 4, 1, values_bytes(5, 30 * 25000), false, 1970},
                      ShortFile{"MissingGas", 4, 1, "", true, 1966}),
    [](const auto& file) { return std::string(file.param.what); });

struct Extreme {
    const char* what;
    int tab, item;
    Values values; // of the item's file
    std::vector<Probe> probes;
    std::string consumption = {}; // a consumption file written with the same values
};

void PrintTo(const Extreme& series, std::ostream* out) { *out << series.what; }

class BeyondThePlot : public ScreenTest, public ::testing::WithParamInterface<Extreme> {};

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
    Session& s = session();
    const Extreme& c = GetParam();
    s.show_tab(c.tab);
    View view = View::fresh(c.tab);
    if (c.item != 0) {
        view = view.picked(c.item);
        Canvas expected = s.page(view);
        s.click(400, item_y(c.item), &expected);
    }
    s.folder().write(std::string(item(c.tab, c.item).file), c.values);
    if (!c.consumption.empty()) s.folder().write(c.consumption, c.values);
    // The options' rows change with the mode; the plot area is redrawn; nothing else may change.
    const std::vector<Area> redrawn{plot_area, Area{34, 305, 292, 357}};
    for (int mode : {1, 0}) {
        SCOPED_TRACE("view mode " + std::to_string(mode));
        xdrive::Picture before = s.grab();
        xdrive::Picture shot;
        Canvas expected = s.page(view);
        if (mode == 1) { // a click on the plot redraws it
            shot = s.click(150, 150, &expected);
        } else {
            std::array<bool, 3> lit{};
            lit[static_cast<std::size_t>(mode)] = true;
            view = view.options(lit);
            expected = s.page(view);
            shot = s.click(100, option_y(mode), &expected);
        }
        expect_page(shot, expected);
        std::string changed = differences(before, shot, whole_window, redrawn);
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
