// The expected picture of the Balances page (tab 0) in a given state, from its layout.
#pragma once

#include "balances_rules.h"
#include "data_folder.h"
#include "expected.h"

#include <array>
#include <optional>

namespace screen {

// What the page shows: the year read, the view mode, which pickers are lit, and what the year's
// file holds. A page drawn in full shows 1991 inflation-corrected with 1991 and option 1 lit.
struct BalancesView {
    int year = first_year;
    bool corrected = true;
    std::array<bool, 2> options_lit{false, true};
    std::optional<int> year_lit = first_year;
    Records file;
};

Expected balances_page(const BalancesView& view);

// The tab strip with the tab's label white, over a cleared window: meant for rows 0 to 39.
Expected tab_strip(int tab);
constexpr Rect tab_strip_rows = Rect::sized(0, 0, xdrive::window_width, 40);

// Where the plot draws: the cleared plot area and the statistics area.
constexpr Rect plot_area = Rect::sized(67, 66, 368, 206);
// The statistics area holds twelve characters from x 92, the widest figure a year can give.
constexpr Rect statistics_area = Rect::sized(91, 309, 73, 70);
// The month axis below the plot: its line, ticks and labels.
constexpr Rect month_axis_rows = Rect::sized(60, 272, 400, 24);

// The x of day j of the year.
constexpr int day_x(int day) { return 67 + day; }

// A click on the year's band of the menu.
struct Point {
    int x = 0;
    int y = 0;
};
Point year_click(int year);

} // namespace screen
