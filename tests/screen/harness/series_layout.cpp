// The tables of the series pages and the link line.
#include "series_layout.h"

#include "support/page_layout.h"

#include <stdexcept>

namespace series {
namespace {

using Items = std::array<Item, 8>;

// Per tab 1 to 7; unused rows stay empty.
constexpr std::array<Items, 7> catalogue{{
    {{{"Husband's income", "inc_me.dat"},
      {"Wife's Income", "incwif.dat"},
      {"Welfare [Income Support]", "incwel.dat"},
      {"Child Belefit", "inc_cb.dat"},
      {"Disability Living Allowance", "incdla.dat"},
      {"Total Income", "inctot.dat"}}},
    {{{"Income Tax", "taxinc.dat"},
      {"NI Class 4", "taxni4.dat"},
      {"NI Class 1", "taxni1.dat"},
      {"Council Tax", "tax_cc.dat"},
      {"Water Rates", "taxwat.dat"},
      {"Total Taxes", "taxtot.dat"}}},
    {{{"Mortgage Payments", "fixmor.dat"},
      {"Endowment Policy", "fixend.dat"},
      {"House Insurance", "fixhse.dat"},
      {"Contents Insurance", "fixcon.dat"},
      {"Total Fixed Costs", "fixtot.dat"}}},
    {{{"Electricity", "utelec.dat"},
      {"Gas", "utgas.dat"},
      {"Boiler Maintenance", "utmai.dat"},
      {"Telephone", "utpho.dat"},
      {"Television Licence", "uttv.dat"},
      {"Total", "uttot.dat"}}},
    {{{"Capital Cost", "carpch.dat"},
      {"Road Tax", "cartax.dat"},
      {"Insurance", "carins.dat"},
      {"Fuel", "carpet.dat"},
      {"Maintenance", "carmai.dat"},
      {"Parking", "carpkg.dat"},
      {"Total Cost", "cartot.dat"}}},
    {{{"A = Gross Income", "inctot.dat"},
      {"B = A - all Direct Taxes", "sp_tax.dat"},
      {"C = B - Fixed Costs", "sp_fix.dat"},
      {"D = C - Utilities Costs", "sp_uti.dat"},
      {"E = D - Car Costs", "sp_car.dat"}}},
    {{{"SI on Survival Budget", "surp3.dat"},
      {"SI on SB if we had no car", "surp1.dat"},
      {"SI on Degradation Budget", "surp4.dat"},
      {"SI on DB if we had no car", "surp2.dat"},
      {"Survival Budget", "budsur.dat"},
      {"Degradation Budget", "buddeg.dat"},
      {"Per Person Per Year", "pppy.dat"},
      {"Per Person Per Day", "pppd.dat"}}},
}};

// The 43 filled catalogue rows name 42 different files, because inctot.dat serves both tab 1 and
// tab 6. The two consumption files, which no menu lists, bring the total to 44. A file added to
// the catalogue must be added here by hand, and the array size with it.
constexpr std::array<std::string_view, 44> files{
    "inc_me.dat", "incwif.dat", "incwel.dat", "inc_cb.dat", "incdla.dat", "inctot.dat",
    "taxinc.dat", "taxni4.dat", "taxni1.dat", "tax_cc.dat", "taxwat.dat", "taxtot.dat",
    "fixmor.dat", "fixend.dat", "fixhse.dat", "fixcon.dat", "fixtot.dat", "utelec.dat",
    "utgas.dat",  "utmai.dat",  "utpho.dat",  "uttv.dat",   "uttot.dat",  "elekwh.dat",
    "gaskwh.dat", "carpch.dat", "cartax.dat", "carins.dat", "carpet.dat", "carmai.dat",
    "carpkg.dat", "cartot.dat", "sp_tax.dat", "sp_fix.dat", "sp_uti.dat", "sp_car.dat",
    "surp3.dat",  "surp1.dat",  "surp4.dat",  "surp2.dat",  "budsur.dat", "buddeg.dat",
    "pppy.dat",   "pppd.dat"};

// Indexed by the tab itself, unlike the catalogue, which starts at tab 1. Entry 0 only keeps the
// numbering straight: heading() refuses tab 0 before it gets here.
constexpr std::array<std::string_view, 8> headings{
    "",          "INCOME SOURCES", "TAXATION",         "HOUSE COSTS",
    "UTILITIES", "CAR COSTS",      "SPENDABLE INCOME", "THE BOTTOM LINE"};

struct TabButton {
    std::string_view label;
    // Pixels from the button's left edge to the first character, added in tabLabelX().
    int offset;
};
// Indexed by tab, 0 included. The offsets roughly centre each label at 6 pixels a character: "Car"
// is 18 wide and starts 22 in, "Utilities" is 54 wide and starts 4 in, and both have their middle
// at 31.
constexpr std::array<TabButton, 8> strip{{{"Balances", 6},
                                          {"Income", 12},
                                          {"Taxation", 6},
                                          {"House", 15},
                                          {"Utilities", 4},
                                          {"Car", 22},
                                          {"Summary", 9},
                                          {"Analysis", 7}}};

// In the order of View::mode and View::litOptions. The $ is a placeholder, so these texts must go
// through shown() before they are compared with the screen.
constexpr std::array<std::string_view, 3> options{"Show the graph as original monetary values.",
                                                  "Show the graph inflation-corrected to $Y2k.",
                                                  "Show both real & inflation-corrected plots."};

using Labels = std::array<std::string_view, 6>;
// Each label set runs from the top of the scale down, one label per 40 pixels. Labels, divisor and
// baseline of a selector must agree: here the zero label is row 4, at y 66 + 4 * 40 = 226, which
// is baseline 226.
constexpr Labels incomeScaleLabels{"+$40k", "+$30k", "+$20k", "+$10k", " $00k", "-$10k"};
constexpr Labels taxationScaleLabels{" $10k", " $ 8k", " $ 6k", " $ 4k", " $ 2k", " $ 0k"};
constexpr Labels houseScaleLabels{" $ 5k", " $ 4k", " $ 3k", " $ 2k", " $ 1k", " $ 0k"};
constexpr Labels utilitiesScaleLabels{"$2.5k", "$2.0k", "$1.5k", "$1.0k", "$0.5k", "$0.0k"};
constexpr Labels carScaleLabels{" $25k", " $20k", " $15k", " $10k", " $ 5k", " $ 0k"};
constexpr Labels perDayScaleLabels{" +$40", " +$30", " +$20", " +$10", "  $ 0", " -$10"};
constexpr Labels analysisScaleLabels{"+$20k", "+$10k", " $00k", "-$10k", "-$20k", "-$30k"};
// Indexed by selector, not by tab. Selector 5 shares the income labels, and the per-day set comes
// last although it is declared before the analysis set.
constexpr std::array<const Labels*, 8> labelSets{
    &incomeScaleLabels, &taxationScaleLabels, &houseScaleLabels,    &utilitiesScaleLabels,
    &carScaleLabels,    &incomeScaleLabels,   &analysisScaleLabels, &perDayScaleLabels};

// Series units per pixel, by selector. With 25000, a label step of 40 pixels is 1,000,000 units
// and reads 10k, so the files count hundredths of the currency unit. The other selectors keep the
// same ratio: 40 * 1250 is 50,000 units for a step of 0.5k.
constexpr std::array<std::int32_t, 8> moneyDivisors{25000, 5000,  2500,  1250,
                                                    12500, 25000, 25000, 25};
// The y of the zero label, by selector. 266 is the bottom of the plot; 226 leaves one label step
// for negative values and 146 leaves three.
constexpr std::array<int, 8> baselines{226, 266, 266, 266, 266, 226, 146, 226};

// Row 0 goes with elekwh.dat, row 1 with gaskwh.dat. The steps are ten times apart, as are the two
// divisors in consumptionDivisor().
constexpr std::array<Labels, 2> energy{{{"5Mwh ", "4Mwh ", "3Mwh ", "2Mwh ", "1Mwh ", "0Mwh "},
                                        {"50Mwh", "40Mwh", "30Mwh", "20Mwh", "10Mwh", "00Mwh"}}};

// One label per 50 pixels of the time axis, which gives a year 5 pixels.
constexpr std::array<std::string_view, 4> decades{"1960s", "1970s", "1980s", "1990s"};

// Entry i belongs to 1966 + i, so entry 24 (1990) turns 100 into about 140.8 and the last entry,
// 2000, leaves values as they are. The traces stop at entry 33, so the 1.0 is not used in drawing
// them.
constexpr std::array<double, 35> factors{11.06377835626627,
                                         10.686242816091953,
                                         10.418665732796358,
                                         9.844639311714097,
                                         9.40132722389003,
                                         8.712988724557036,
                                         8.014682112068966,
                                         7.442276422764228,
                                         6.721757794848622,
                                         5.651690729483283,
                                         4.521696177521088,
                                         3.9271995247838425,
                                         3.4998529498264808,
                                         3.229712858926342,
                                         2.7560794849228776,
                                         2.3934432823813356,
                                         2.136634587762137,
                                         2.0278440460772953,
                                         1.9251625845277769,
                                         1.8404837761761885,
                                         1.7426998213396596,
                                         1.6796804426377596,
                                         1.619515514425694,
                                         1.5167605597899514,
                                         1.4082410300104138,
                                         1.2879004329004329,
                                         1.2328491805316701,
                                         1.2018461662761575,
                                         1.1789847031782517,
                                         1.1458806763471094,
                                         1.1099897397630818,
                                         1.0835503432702638,
                                         1.0456198928037959,
                                         1.0176329741747905,
                                         1.0};

// Indexed by tab, 0 included. linkLine() draws the path directly behind the base address.
constexpr std::array<std::string_view, 8> paths{
    "chap06/savlim.html#applet", "chap05.html#income_total", "chap05.html#taxation",
    "chap05.html#fixedcosts",    "chap05.html#utils",        "chap05.html#carcost",
    "chap05.html#summary",       "chap05.html#analysis"};

// Guards the tables that have no row for tab 0. Tab 0 is a real tab elsewhere, so it has to be
// refused explicitly.
void checkTab(int tab)
{
    if (tab < 1 || tab > 7) throw std::out_of_range("not a series tab: " + std::to_string(tab));
}

} // namespace

Item item(int tab, int index)
{
    // Must come before the index check: itemCount has an entry for tab 0 as well, so tab 0 would
    // pass that check and then index the catalogue with -1.
    checkTab(tab);
    // The limit is the tab's own count, not the 8 rows of the array. Tab 3 has 5 items, so index 5
    // throws instead of returning an empty item.
    if (index < 0 || index >= itemCount.at(static_cast<std::size_t>(tab)))
        throw std::out_of_range("no item " + std::to_string(index));
    return catalogue[static_cast<std::size_t>(tab - 1)][static_cast<std::size_t>(index)];
}

// Any index but 0 gives the gas file, so the caller must first make sure that the item is 0 or 1,
// as plot() does.
std::string_view consumptionFile(int index) { return index == 0 ? "elekwh.dat" : "gaskwh.dat"; }

const std::array<std::string_view, 44>& seriesFiles() { return files; }

// One byte replaces one byte, so the text keeps its length and its place on the screen. 0xA3 is
// the pound sign in Latin-1. Every $ is replaced, so no label can show a real dollar sign.
std::string shown(std::string_view label)
{
    std::string bytes(label);
    for (char& c : bytes)
        if (c == '$') c = '\xA3';
    return bytes;
}

std::string_view heading(int tab)
{
    checkTab(tab);
    return headings[static_cast<std::size_t>(tab)];
}

// Tab 0 is allowed here. A tab out of range throws from at(), a negative one too, since the cast
// makes it a huge index.
std::string_view tabLabel(int tab) { return strip.at(static_cast<std::size_t>(tab)).label; }

int tabLabelX(int tab)
{
    return hl::test::tabs::left(tab) + strip.at(static_cast<std::size_t>(tab)).offset;
}

std::string optionText(int option) { return shown(options.at(static_cast<std::size_t>(option))); }

// Options 0 and 1 have the colours of the traces they switch on. White marks option 2, which draws
// both traces in their own colours.
std::uint32_t optionColour(int option)
{
    constexpr std::array<std::uint32_t, 3> colours{colour::green, colour::yellow, colour::white};
    return colours.at(static_cast<std::size_t>(option));
}

// Tabs 1 to 7 map to 0 to 6, and only the last item of the Analysis tab has a scale of its own:
// selector(4, 2) is 3, selector(7, 0) is 6 and selector(7, 7) is 7.
int selector(int tab, int index)
{
    checkTab(tab);
    return tab - 1 + (tab == analysisTab && index == 7 ? 1 : 0);
}

std::int32_t moneyDivisor(int s) { return moneyDivisors.at(static_cast<std::size_t>(s)); }

int baseline(int s) { return baselines.at(static_cast<std::size_t>(s)); }

// The selector picks the label set and the row a label in it, row 0 at the top. Both are
// range-checked by at().
std::string scaleLabel(int s, int row)
{
    return shown(labelSets.at(static_cast<std::size_t>(s))->at(static_cast<std::size_t>(row)));
}

// Series units per pixel of the red trace. For item 0 a label step is 40 * 2500 = 100,000 units
// and reads 1Mwh, so the files count hundredths of a kWh.
std::int32_t consumptionDivisor(int index) { return index == 0 ? 2500 : 25000; }

// Throws for an item above 1, where consumptionDivisor() would still answer with the gas value.
std::string_view energyLabel(int index, int row)
{
    return energy.at(static_cast<std::size_t>(index)).at(static_cast<std::size_t>(row));
}

std::string_view decadeLabel(int decade) { return decades.at(static_cast<std::size_t>(decade)); }

double factor(int entry) { return factors.at(static_cast<std::size_t>(entry)); }

std::string_view pagePath(int tab) { return paths.at(static_cast<std::size_t>(tab)); }

} // namespace series
