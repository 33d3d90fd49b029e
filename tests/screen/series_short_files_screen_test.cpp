// Series files that are short, empty or missing.
#include "series_checks.h"

#include <vector>

namespace series {
namespace {

const std::vector<std::uint32_t> moneyColours{colour::green, colour::yellow};
const std::vector<std::uint32_t> consumptionColours{colour::red};

struct ShortFile {
    const char* what;
    int tab, item;
    std::string bytes;    // of the item's file, or of its consumption file
    bool missing = false; // no file at all
    int lastDrawn;        // the last year drawn, 1966 for none
};

void PrintTo(const ShortFile& file, std::ostream* out) { *out << file.what; }

class ShortFiles : public SeriesTest, public ::testing::WithParamInterface<ShortFile> {};

// A file with fewer values than 35, shown after a full one: only the years it holds, nothing of
// the earlier series past them.
TEST_P(ShortFiles, ShowOnlyTheYearsTheyHoldAfterAFullSeries)
{
    const ShortFile& c = GetParam();
    const std::string file = c.tab == utilitiesTab && c.item < 2
                                 ? std::string(consumptionFile(c.item))
                                 : std::string(item(c.tab, c.item).file);
    if (c.missing)
        folder().remove(file);
    else
        folder().writeBytes(file, c.bytes);
    const bool consumption = file == consumptionFile(0) || file == consumptionFile(1);
    // Levels of entry i end at x 114 + 5i; right of the last year, nothing of this series, and
    // nothing at all when no year is drawn.
    const int left = c.lastDrawn == 1966 ? plotLeft : 115 + 5 * (c.lastDrawn - 1966);
    const Rect past{left, plotTop, plotRight, plotBottom};
    drawWindow(c.tab); // item 0, a full series
    View view = View::fresh(c.tab).picked(c.item);
    Canvas expected = page(view);
    xdrive::Picture shot = clickTo(400, itemY(c.item), expected);
    expectPage(shot, expected);
    expectAbsent(shot, past, consumption ? consumptionColours : moneyColours, "a stale level");

    SCOPED_TRACE("both traces");
    view = view.options({false, false, true});
    expected = page(view);
    shot = clickTo(100, optionY(2), expected);
    expectPage(shot, expected);
    expectAbsent(shot, past, consumption ? consumptionColours : moneyColours, "a stale level");
}

std::string valuesBytes(int count, std::int32_t value)
{
    return screen::bigEndian(Values(static_cast<std::size_t>(count), value));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShortFiles,
    ::testing::Values(ShortFile{"TenValues", 1, 1, valuesBytes(10, 30 * 25000), false, 1975},
                      ShortFile{"TenValuesAndAPart", 1, 2, valuesBytes(10, -5 * 25000) + "\x01\x02",
                                false, 1975},
                      ShortFile{"OneValue", 1, 3, valuesBytes(1, 20 * 25000), false, 1966},
                      ShortFile{"Empty", 1, 4, "", false, 1966},
                      ShortFile{"Missing", 6, 3, "", true, 1966},
                      ShortFile{"ThirtyFourValues", 3, 2, valuesBytes(34, 3 * 2500), false, 1999},
                      ShortFile{"ShortGas", 4, 1, valuesBytes(5, 30 * 25000), false, 1970},
                      ShortFile{"MissingGas", 4, 1, "", true, 1966}),
    [](const auto& file) { return std::string(file.param.what); });

} // namespace
} // namespace series
