// The item menu and the view options. While a page is drawn from scratch they show their
// defaults (item 0, inflation-corrected), or the item and view kept while it is drawn again
// for new figures; otherwise the entry under the last press is chosen.
#include "view/pickers.h"

#include "data/catalogue.h"
#include "draw/draw.h"
#include "draw/palette.h"
#include "view/state.h"

#include <array>
#include <cstdint>

namespace hl {

char viewOptionTexts[3][47] = {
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
int optionReference(int i) { return (currentTab == 0 ? 404 : 321) + 18 * i; }

} // namespace

void drawItemMenu()
{
    const int x = currentTab == 0 ? 465 : 335;
    const int kept = menuItem;
    menuItem = 0;
    for (int k = 0; k < itemCount(currentTab); ++k) {
        const int y = itemReference(k);
        const bool chosen = keepingChoices    ? k == kept
                            : drawingDefaults ? k == 0
                                              : y - 17 <= pressY && pressY <= y;
        if (chosen) menuItem = k;
        draw::colour(chosen ? palette::green : palette::textGrey);
        draw::text(x, y - 2, itemLabel(currentTab, k));
    }
}

void drawViewOptions()
{
    const int kept = viewMode;
    viewMode = 1;
    for (int i = 0; i < optionCount(); ++i) {
        const int y = optionReference(i);
        // Neighbouring bands share a row: a click there chooses both, the later one last.
        const bool chosen = keepingChoices    ? i == kept
                            : drawingDefaults ? i == 1
                                              : y - 18 <= pressY && pressY <= y && pressX <= 310;
        if (chosen) viewMode = i;
        draw::colour(chosen ? optionColour[i] : palette::textGrey);
        draw::text(34, y - 2, {viewOptionTexts[i], optionBytes});
    }
}

int optionCount() { return currentTab == 0 ? 2 : 3; }

// The middle of each band, away from the rows neighbouring options share.
int itemRow(int k) { return itemReference(k) - 9; }
int optionRow(int i) { return optionReference(i) - 9; }

} // namespace hl
