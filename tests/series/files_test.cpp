// Series files that are short, empty or missing, and series beyond their page's scale.
#include "layout.h"
#include "session.h"

#include <limits>
#include <vector>

namespace series {
namespace {

const std::vector<std::uint32_t> money_colours{colour::green, colour::yellow};
const std::vector<std::uint32_t> consumption_colours{colour::red};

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
    // Levels of entry i end at x 114 + 5i; right of the last year, nothing of this series, and
    // nothing at all when no year is drawn.
    const int left = c.last_drawn == 1966 ? plot_left : 115 + 5 * (c.last_drawn - 1966);
    const Area past{left, plot_top, plot_right, plot_bottom};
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
