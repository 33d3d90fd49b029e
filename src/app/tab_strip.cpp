// The tab strip's buttons and labels.
#include "app/tab_strip.h"

#include "data/catalogue.h"
#include "draw/draw.h"
#include "draw/palette.h"
#include "view/state.h"

#include <array>
#include <string_view>

namespace hl {
namespace {

struct TabButton {
    std::string_view label;
    int offset; // from the button's left edge to the label's start
};

constexpr std::array<TabButton, tabCount> buttons{{{"Balances", 6},
                                                   {"Income", 12},
                                                   {"Taxation", 6},
                                                   {"House", 15},
                                                   {"Utilities", 4},
                                                   {"Car", 22},
                                                   {"Summary", 9},
                                                   {"Analysis", 7}}};

} // namespace

void drawTabStrip()
{
    using namespace tabStrip;
    draw::colour(palette::grid);
    for (int i = 0; i < tabCount; ++i)
        draw::fill(buttonLeft(i), top, buttonWidth, bottom - top + 1);
    for (int i = 0; i < tabCount; ++i) {
        draw::colour(i == currentTab ? palette::white : palette::textGrey);
        draw::text(buttonLeft(i) + buttons[i].offset, labelBaseline, buttons[i].label);
    }
}

} // namespace hl
