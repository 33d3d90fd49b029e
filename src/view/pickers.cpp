// The item menu and the view options. Each draws its whole list in place, the lit entries in
// colour and the others in text grey, without clearing first.
#include "view/pickers.h"

#include "data/catalogue.h"
#include "draw/draw.h"
#include "draw/palette.h"
#include "view/currency.h"

#include <array>
#include <cstdint>

namespace hl {
namespace {

constexpr std::array optionTexts{priced("Show the graph as original monetary values."),
                                 priced("Show the graph inflation-corrected to $Y2k."),
                                 priced("Show both real & inflation-corrected plots.")};
constexpr std::array<std::uint32_t, 3> optionColour{palette::green, palette::yellow,
                                                    palette::white};

// The reference rows, each the last of its band and two below its text's baseline.
int itemReference(int k) { return 93 + 18 * k; }
int optionReference(int tab, int i) { return (tab == 0 ? 404 : 321) + 18 * i; }

} // namespace

void drawItemMenu(const View& v)
{
    const int x = v.tab == 0 ? 465 : 335;
    for (int k = 0; k < itemCount(v.tab); ++k) {
        draw::colour(v.itemLit && k == v.item ? palette::green : palette::textGrey);
        draw::text(x, itemBaseline(k), itemLabel(v.tab, k));
    }
}

void drawViewOptions(const View& v)
{
    for (int i = 0; i < optionCount(v.tab); ++i) {
        draw::colour((v.optionsLit & (1u << i)) ? optionColour[i] : palette::textGrey);
        draw::text(34, optionReference(v.tab, i) - 2, optionTexts[i].text());
    }
}

int optionCount(int tab) { return tab == 0 ? 2 : 3; }

std::string_view optionText(int i) { return optionTexts[i].text(); }

bool inItemBand(int k, int y) { return itemReference(k) - 17 <= y && y <= itemReference(k); }

bool inOptionBand(int tab, int i, int y)
{
    return optionReference(tab, i) - 18 <= y && y <= optionReference(tab, i);
}

int itemBaseline(int k) { return itemReference(k) - 2; }

} // namespace hl
