// Click routing by position. Zones are tested in order and the first that holds the click
// takes it; rows 17 to 37 belong to the tab strip as a whole.
#include "app/click.h"

#include "app/link.h"
#include "app/pickers.h"
#include "app/shell.h"
#include "app/state.h"
#include "balances/frame.h"
#include "balances/plot.h"
#include "data/catalogue.h"
#include "series/frame.h"
#include "series/plot.h"

#include <array>

namespace hl {
namespace {

// Rows of the menu zone below 70, per tab.
constexpr std::array<int, 8> menuDepth{198, 112, 112, 112, 112, 130, 98, 148};

bool inside(int v, int lo, int hi) { return lo <= v && v <= hi; }

} // namespace

void MEH()
{
    if (inside(mY, 17, 37)) {
        for (int i = 0; i < 8; ++i)
            if (34 + 73 * i < mX && mX <= 94 + 73 * i) {
                TB = i;
                showTab();
                return;
            }
        return;
    }
    if (inside(mX, 35, 449) && inside(mY, 438, 447)) {
        launch();
        return;
    }
    Click();
}

void Click()
{
    if (inside(mY, 75, 70 + menuDepth[TB]) && inside(mX, 335, 499)) {
        Menu();
        if (TB == 0) {
            Blot();
            Axis(); // the year picked may have another length
        } else {
            Plot();
            if (TB == analysisTab) Vert();
        }
        return;
    }
    if (!inside(mX, 34, 290)) return;
    if (TB == 0) {
        if (inside(mY, 392, 420)) Infl();
        Blot();
    } else {
        if (inside(mY, 310, 355)) Infl();
        Plot();
    }
}

} // namespace hl
