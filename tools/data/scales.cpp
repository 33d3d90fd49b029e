// The scale table, indexed by the viewer's scale selector (tab - 1, plus 1 on the Analysis
// page for its item 7), and the two energy scales of the Utilities page.
#include "scales.h"

#include "data/catalogue.h"

#include <array>
#include <cmath>

namespace hl::tool {
namespace {

constexpr int top = 66;     // the top grid line of the plot area
constexpr int bottom = 266; // its bottom grid line

constexpr Scale scale(std::string_view page, std::string_view range, int divisor, int baseline,
                      bool money = true)
{
    return {page, range, divisor, baseline - bottom, baseline - top, money};
}

constexpr std::array<Scale, 8> moneyScales{
    scale("Income", "-10k to +40k", 25000, 226),   scale("Taxation", "0k to 10k", 5000, 266),
    scale("House", "0k to 5k", 2500, 266),         scale("Utilities", "0.0k to 2.5k", 1250, 266),
    scale("Car", "0k to 25k", 12500, 266),         scale("Summary", "-10k to +40k", 25000, 226),
    scale("Analysis", "-30k to +20k", 25000, 146), scale("Analysis per day", "-10 to +40", 25, 226),
};

constexpr std::array<Scale, 2> energyScales{
    scale("electricity consumption", "0 to 5 MWh", 2500, 266, false),
    scale("gas consumption", "0 to 50 MWh", 25000, 266, false),
};

const Scale& scaleOf(int tab, int item)
{
    if (tab == utilitiesTab && item >= itemCount(tab)) return energyScales[item - itemCount(tab)];
    return moneyScales[tab - 1 + (tab == analysisTab && item == 7 ? 1 : 0)];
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
