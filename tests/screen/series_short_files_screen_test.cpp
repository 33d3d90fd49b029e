// Series files that are short, empty or missing.
#include "series_checks.h"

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

class ShortFiles : public SeriesTest, public ::testing::WithParamInterface<ShortFile> {};

// A file with fewer values than 35, shown after a full one: only the years it holds, nothing of
// the earlier series past them.
TEST_P(ShortFiles, ShowOnlyTheYearsTheyHoldAfterAFullSeries)
{
    const ShortFile& c = GetParam();
    const std::string file = c.tab == utilities_tab && c.item < 2
                                 ? std::string(consumption_file(c.item))
                                 : std::string(item(c.tab, c.item).file);
    if (c.missing)
        folder().remove(file);
    else
        folder().write_bytes(file, c.bytes);
    const bool consumption = file == consumption_file(0) || file == consumption_file(1);
    // Levels of entry i end at x 114 + 5i; right of the last year, nothing of this series, and
    // nothing at all when no year is drawn.
    const int left = c.last_drawn == 1966 ? plot_left : 115 + 5 * (c.last_drawn - 1966);
    const Rect past{left, plot_top, plot_right, plot_bottom};
    show_tab(c.tab); // item 0, a full series
    View view = View::fresh(c.tab).picked(c.item);
    Canvas expected = page(view);
    xdrive::Picture shot = click_to(400, item_y(c.item), expected);
    expect_page(shot, expected);
    expect_absent(shot, past, consumption ? consumption_colours : money_colours, "a stale level");

    SCOPED_TRACE("both traces");
    view = view.options({false, false, true});
    expected = page(view);
    shot = click_to(100, option_y(2), expected);
    expect_page(shot, expected);
    expect_absent(shot, past, consumption ? consumption_colours : money_colours, "a stale level");
}

std::string values_bytes(int count, std::int32_t value)
{
    return screen::bigEndian(Values(static_cast<std::size_t>(count), value));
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

} // namespace
} // namespace series
