// Click routing by position. Zones are tested in order and the first that holds the click
// takes it; rows 17 to 37 belong to the tab strip as a whole.
#include "app/click.h"

#include "app/tab_strip.h"
#include "data/catalogue.h"
#include "view/link.h"
#include "view/pickers.h"

namespace hl {
namespace {

bool inside(int v, int lo, int hi) { return lo <= v && v <= hi; }

// The menu zone: the same columns on every page, from the row above the first item's band.
constexpr int menuLeft = 335, menuRight = 499, menuTop = 75;

// Its last row: the one below the last label's baseline, but on three pages, whose zones end
// elsewhere. The Balances page's stops on row 268, in the last year's band; the House page's
// is as deep as its neighbours' of six items; the Summary page's runs on 3 rows past its last
// item's band, rows where a click picks no item.
int menuBottom(int tab)
{
    switch (tab) {
    case 0:
        return 268;
    case 3:
        return itemBaseline(5) + 1;
    case 6:
        return 168;
    default:
        return itemBaseline(itemCount(tab) - 1) + 1;
    }
}

constexpr int columnLeft = 34, columnRight = 290; // the page column

// The rows of the page column that go to the view options.
bool inOptionsBand(int tab, int y) { return tab == 0 ? inside(y, 392, 420) : inside(y, 310, 355); }

// A click in the menu zone picks the item whose band holds its row, or none: item 0, unlit.
Step menuClicked(View v, int y)
{
    for (int k = 0; k < itemCount(v.tab); ++k)
        if (inItemBand(k, y)) return itemPicked(v, k);
    v.item = 0;
    v.itemLit = false;
    return {v, Change::item};
}

// Every option whose band holds the row is lit, and the last of them chosen; a row in no
// band lights none and leaves the inflation-corrected view.
Step optionsClicked(View v, int y)
{
    v.mode = 1;
    v.optionsLit = 0;
    for (int i = 0; i < optionCount(v.tab); ++i)
        if (inOptionBand(v.tab, i, y)) {
            v.mode = i;
            v.optionsLit |= 1u << i;
        }
    return {v, Change::options};
}

Step inPage(const View& v, Point p)
{
    if (inside(p.y, menuTop, menuBottom(v.tab)) && inside(p.x, menuLeft, menuRight))
        return menuClicked(v, p.y);
    if (!inside(p.x, columnLeft, columnRight)) return {v, Change::none};
    if (inOptionsBand(v.tab, p.y)) return optionsClicked(v, p.y);
    return {v, Change::plot};
}

} // namespace

Step clicked(const View& v, Point p)
{
    if (inside(p.y, tabStrip::top, tabStrip::bottom)) {
        for (int i = 0; i < tabCount; ++i)
            if (inside(p.x, tabStrip::clickLeft(i), tabStrip::buttonRight(i))) return switchedTo(i);
        return {v, Change::none};
    }
    if (onLink(p.x, p.y)) return {v, Change::chapter};
    return inPage(v, p);
}

Step itemPicked(View v, int item)
{
    v.item = item;
    v.itemLit = true;
    return {v, Change::item};
}

Step optionPicked(View v, int option)
{
    v.mode = option;
    v.optionsLit = 1u << option;
    return {v, Change::options};
}

} // namespace hl
