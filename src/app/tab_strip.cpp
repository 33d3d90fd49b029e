// The tab strip's buttons and labels.
#include "app/tab_strip.h"

#include "data/catalogue.h"
#include "draw/draw.h"
#include "draw/palette.h"

#include <array>

namespace hl {
namespace {

// From each button's left edge to its label's start; the labels are the pages' names.
constexpr std::array<int, tabCount> labelOffsets{6, 12, 6, 15, 4, 22, 9, 7};

} // namespace

void drawTabStrip(int currentTab)
{
    using namespace tabStrip;
    draw::colour(palette::grid);
    for (int i = 0; i < tabCount; ++i)
        draw::fill(buttonLeft(i), top, buttonWidth, bottom - top + 1);
    for (int i = 0; i < tabCount; ++i) {
        draw::colour(i == currentTab ? palette::white : palette::textGrey);
        draw::text(buttonLeft(i) + labelOffsets[i], labelBaseline, tabName(i));
    }
}

} // namespace hl
