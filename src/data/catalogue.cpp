// The catalogue tables. File names are NUL-terminated literals, so they open as they stand.
#include "data/catalogue.h"

#include <array>

namespace hl {
namespace {

// Answers which pages, menu items and data files exist from tables fixed at compile time, so
// nothing is allocated and the views and pointers handed out stay valid for the whole run. A tab
// number picks a row in tabNames, lists and items, which share one tab order, and an item number
// then picks an entry in that row. Tab 0 breaks the pattern: its years and balance files have
// tables of their own. The accessors check neither number, so callers must pass ones in range.
constexpr std::array<std::string_view, tabCount> tabNames{
    "Balances", "Income", "Taxation", "House", "Utilities", "Car", "Summary", "Analysis"};

constexpr SeriesEntry income[] = {
    {"Husband's income", "inc_me.dat"},
    {"Wife's Income", "incwif.dat"},
    {"Welfare [Income Support]", "incwel.dat"},
    {"Child Belefit", "inc_cb.dat"},
    {"Disability Living Allowance", "incdla.dat"},
    {"Total Income", "inctot.dat"},
};
constexpr SeriesEntry taxation[] = {
    {"Income Tax", "taxinc.dat"},  {"NI Class 4", "taxni4.dat"},  {"NI Class 1", "taxni1.dat"},
    {"Council Tax", "tax_cc.dat"}, {"Water Rates", "taxwat.dat"}, {"Total Taxes", "taxtot.dat"},
};
constexpr SeriesEntry house[] = {
    {"Mortgage Payments", "fixmor.dat"}, {"Endowment Policy", "fixend.dat"},
    {"House Insurance", "fixhse.dat"},   {"Contents Insurance", "fixcon.dat"},
    {"Total Fixed Costs", "fixtot.dat"},
};
// The two unlabelled entries must stay last: items stops the menu at 6 and consumptionFile counts
// on from 6, so a new labelled entry goes before them and both numbers grow with it.
constexpr SeriesEntry utilities[] = {
    {"Electricity", "utelec.dat"},
    {"Gas", "utgas.dat"},
    {"Boiler Maintenance", "utmai.dat"},
    {"Telephone", "utpho.dat"},
    {"Television Licence", "uttv.dat"},
    {"Total", "uttot.dat"},
    {"", "elekwh.dat"},
    {"", "gaskwh.dat"},
};
constexpr SeriesEntry car[] = {
    {"Capital Cost", "carpch.dat"}, {"Road Tax", "cartax.dat"},    {"Insurance", "carins.dat"},
    {"Fuel", "carpet.dat"},         {"Maintenance", "carmai.dat"}, {"Parking", "carpkg.dat"},
    {"Total Cost", "cartot.dat"},
};
constexpr SeriesEntry summary[] = {
    {"A = Gross Income", "inctot.dat"},    {"B = A - all Direct Taxes", "sp_tax.dat"},
    {"C = B - Fixed Costs", "sp_fix.dat"}, {"D = C - Utilities Costs", "sp_uti.dat"},
    {"E = D - Car Costs", "sp_car.dat"},
};
constexpr SeriesEntry analysis[] = {
    {"SI on Survival Budget", "surp3.dat"},    {"SI on SB if we had no car", "surp1.dat"},
    {"SI on Degradation Budget", "surp4.dat"}, {"SI on DB if we had no car", "surp2.dat"},
    {"Survival Budget", "budsur.dat"},         {"Degradation Budget", "buddeg.dat"},
    {"Per Person Per Year", "pppy.dat"},       {"Per Person Per Day", "pppd.dat"},
};

// Tab 0 holds an empty span to keep tab numbers usable as indexes; seriesFile must therefore not
// be called for it.
constexpr std::array<std::span<const SeriesEntry>, tabCount> lists{
    std::span<const SeriesEntry>{}, income, taxation, house, utilities, car, summary, analysis};

constexpr std::array<int, tabCount> items{balanceYears, 6, 6, 5, 6, 7, 5, 8};

constexpr std::array<std::string_view, balanceYears> years{
    "1991", "1992", "1993", "1994", "1995", "1996", "1997", "1998", "1999", "2000", "2001"};
constexpr std::array<const char*, balanceYears> balances{
    "sav1991.dat", "sav1992.dat", "sav1993.dat", "sav1994.dat", "sav1995.dat", "sav1996.dat",
    "sav1997.dat", "sav1998.dat", "sav1999.dat", "sav2000.dat", "sav2001.dat"};

// "inctot.dat" stands in both the Income and the Summary list; it is listed once here.
constexpr std::array<std::string_view, 44> distinct = [] {
    // The size is checked by the build: the lists hold 45 entries with one repeat, and a 45th
    // distinct name would index past out, which a constant expression may not do. Too few names
    // would pass and leave empty ones at the end.
    std::array<std::string_view, 44> out{};
    std::size_t n = 0;
    for (int t = 1; t < tabCount; ++t)
        for (const SeriesEntry& e : lists[t]) {
            bool seen = false;
            for (std::size_t k = 0; k < n; ++k) seen = seen || out[k] == e.file;
            if (!seen) out[n++] = e.file;
        }
    return out;
}();

} // namespace

std::span<const SeriesEntry> seriesList(int tab) { return lists[tab]; }
std::string_view tabName(int tab) { return tabNames[tab]; }
int itemCount(int tab) { return items[tab]; }

std::string_view itemLabel(int tab, int item)
{
    return tab == 0 ? years[item] : lists[tab][item].label;
}

const char* seriesFile(int tab, int item) { return lists[tab][item].file.data(); }
const char* consumptionFile(int item) { return utilities[item + 6].file.data(); }
const char* balanceFile(int item) { return balances[item]; }
std::span<const std::string_view> seriesFiles() { return distinct; }

} // namespace hl
