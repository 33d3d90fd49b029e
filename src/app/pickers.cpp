// The item menu and the view options. With DF 1 they show their defaults (item 0,
// inflation-corrected); with DF 0 the entry under the last click is chosen.
#include "app/pickers.h"

#include "app/state.h"
#include "data/catalogue.h"
#include "draw/draw.h"
#include "draw/palette.h"

#include <array>
#include <cstdint>

namespace hl {

char IM[3][47] = {
    "Show the graph as original monetary values.",
    "Show the graph inflation-corrected to $Y2k.",
    "Show both real & inflation-corrected plots.",
};

namespace {

constexpr int optionBytes = 43;
constexpr std::array<std::uint32_t, 3> optionColour{palette::green, palette::yellow,
                                                    palette::white};

// The reference rows: a menu item's band is the 18 rows up to its row, an option's the 19.
int itemReference(int k) { return 93 + 18 * k; }
int optionReference(int i) { return (TB == 0 ? 404 : 321) + 18 * i; }

} // namespace

void Menu()
{
    const int x = TB == 0 ? 465 : 335;
    MI = 0;
    for (int k = 0; k < itemCount(TB); ++k) {
        const int y = itemReference(k);
        const bool chosen = DF ? k == 0 : y - 17 <= mY && mY <= y;
        if (chosen) MI = k;
        draw::colour(chosen ? palette::green : palette::textGrey);
        draw::text(x, y - 2, itemLabel(TB, k));
    }
}

void Infl()
{
    TF = 1;
    for (int i = 0; i < optionCount(); ++i) {
        const int y = optionReference(i);
        // Neighbouring bands share a row: a click there chooses both, the later one last.
        const bool chosen = DF ? i == 1 : y - 18 <= mY && mY <= y && mX <= 310;
        if (chosen) TF = i;
        draw::colour(chosen ? optionColour[i] : palette::textGrey);
        draw::text(34, y - 2, {IM[i], optionBytes});
    }
}

int optionCount() { return TB == 0 ? 2 : 3; }

// The middle of each band, away from the rows neighbouring options share.
int itemRow(int k) { return itemReference(k) - 9; }
int optionRow(int i) { return optionReference(i) - 9; }

} // namespace hl
