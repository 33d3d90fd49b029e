// Click routing: what a button-1 press at a point of the 1x picture does to the view.
#pragma once

#include "app/step.h"
#include "view/state.h"

namespace hl {

struct Point {
    int x, y;
};

// The step a click at p takes from view v: a tab switch, the link's launch, or a pick from the
// page's item menu or view options, or the plot drawn again. Pure: it draws nothing.
[[nodiscard]] Step clicked(const View& v, Point p);

// The steps that clicks take and keys take too, each the same whether clicked or keyed.
[[nodiscard]] Step itemPicked(View v, int item);     // a click on item's band
[[nodiscard]] Step optionPicked(View v, int option); // a click on the option's rows alone

} // namespace hl
