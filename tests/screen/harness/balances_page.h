// The expected picture of the Balances page (tab 0) in a given state, from its layout.
#pragma once

#include "balances_rules.h"
#include "data.h"
#include "expected.h"

#include <array>
#include <optional>

namespace screen {

// What the page shows: the year read, the view mode, which pickers are lit, and what the year's
// file holds. A page drawn in full shows 1991 inflation-corrected with 1991 and option 1 lit.
struct BalancesView {
    int year = firstYear;
    bool corrected = true;
    std::array<bool, 2> optionsLit{false, true};
    std::optional<int> yearLit = firstYear;
    Records file;
};

Expected balancesPage(const BalancesView& view);

// The tab strip with the tab's label white, over a cleared window: meant for rows 0 to 39.
Expected tabStrip(int tab);
constexpr Rect tabStripRows = Rect::sized(0, 0, xdrive::windowWidth, 40);

// Where the plot draws: the cleared plot area and the statistics area.
constexpr Rect plotArea = Rect::sized(67, 66, 368, 206);
// The statistics area holds twelve characters from x 92, the widest figure a year can give.
constexpr Rect statisticsArea = Rect::sized(91, 309, 73, 70);
// The month axis below the plot: its line, ticks and labels.
constexpr Rect monthAxisRows = Rect::sized(60, 272, 400, 24);

// The x of day j of the year.
constexpr int dayX(int day) { return 67 + day; }

// A click on the year's band of the menu.
struct Point {
    int x = 0;
    int y = 0;
};
Point yearClick(int year);

} // namespace screen
