// The scale table, indexed by the viewer's scale selector (tab - 1, plus 1 on the Analysis
// page for its item 7), and the two energy scales of the Utilities page.
#include "rules/plot_ranges.h"

#include "data/catalogue.h"
#include "data/scales.h"

#include <array>
#include <cmath>

namespace hl::tool {
namespace {

// The page of scale selector s, with the range its labels show.
constexpr Scale money(int s, std::string_view page, std::string_view range)
{
    return {
        page, range, divisor[s + 2], seriesBaselines[s] - plotBottom, seriesBaselines[s] - plotTop,
        true};
}

// Consumption of Utilities item m, on the Utilities zero line.
constexpr Scale energy(int m, std::string_view page, std::string_view range)
{
    return {page, range, divisor[m], seriesBaselines[3] - plotBottom, seriesBaselines[3] - plotTop,
            false};
}

constexpr std::array<Scale, 8> moneyScales{
    money(0, "Income", "-10k to +40k"),   money(1, "Taxation", "0k to 10k"),
    money(2, "House", "0k to 5k"),        money(3, "Utilities", "0.0k to 2.5k"),
    money(4, "Car", "0k to 25k"),         money(5, "Summary", "-10k to +40k"),
    money(6, "Analysis", "-30k to +20k"), money(7, "Analysis per day", "-10 to +40"),
};

constexpr std::array<Scale, 2> energyScales{
    energy(0, "electricity consumption", "0 to 5 MWh"),
    energy(1, "gas consumption", "0 to 50 MWh"),
};

const Scale& scaleOf(int tab, int item)
{
    if (tab == utilitiesTab && item >= itemCount(tab)) return energyScales[item - itemCount(tab)];
    return moneyScales[selectorOf(tab, item)];
}

} // namespace

std::vector<Scale> scalesOf(std::string_view name)
{
    std::vector<Scale> out;
    for (int tab = 1; tab < tabCount; ++tab) {
        std::span<const SeriesEntry> list = seriesList(tab);
        for (int item = 0; item < static_cast<int>(list.size()); ++item)
            if (list[item].file == name) out.push_back(scaleOf(tab, item));
    }
    return out;
}

std::int64_t seriesLevel(std::int32_t value, double factor, int divisor)
{
    return static_cast<std::int64_t>(std::trunc(value * factor / divisor));
}

} // namespace hl::tool
