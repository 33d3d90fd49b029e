// A series page drawn from scratch, with its money scale and decade axis.
#include "series/frame.h"

#include "draw/draw.h"
#include "draw/palette.h"
#include "series/plot.h"
#include "series/scale.h"
#include "view/currency.h"
#include "view/link.h"
#include "view/pickers.h"

#include <array>
#include <string_view>

namespace hl {
namespace {

// Six labels of 5 bytes each, top first.
using ScaleLabels = std::array<PricedText<6>, 6>;
// Each step is $10k over 40 pixels, so $250 a pixel. The plot takes its divisor and baseline from
// other tables by the same selector, so a change here must match them or the traces misread.
constexpr ScaleLabels incomeScale{priced("+$40k"), priced("+$30k"), priced("+$20k"),
                                  priced("+$10k"), priced(" $00k"), priced("-$10k")};
constexpr ScaleLabels taxationScale{priced(" $10k"), priced(" $ 8k"), priced(" $ 6k"),
                                    priced(" $ 4k"), priced(" $ 2k"), priced(" $ 0k")};
constexpr ScaleLabels houseScale{priced(" $ 5k"), priced(" $ 4k"), priced(" $ 3k"),
                                 priced(" $ 2k"), priced(" $ 1k"), priced(" $ 0k")};
// Every label is padded or shortened to exactly five bytes, since the array's element type accepts
// no other length.
constexpr ScaleLabels utilitiesScale{priced("$2.5k"), priced("$2.0k"), priced("$1.5k"),
                                     priced("$1.0k"), priced("$0.5k"), priced("$0.0k")};
constexpr ScaleLabels carScale{priced(" $25k"), priced(" $20k"), priced(" $15k"),
                               priced(" $10k"), priced(" $ 5k"), priced(" $ 0k")};
constexpr ScaleLabels perDayScale{priced(" +$40"), priced(" +$30"), priced(" +$20"),
                                  priced(" +$10"), priced("  $ 0"), priced(" -$10")};
// Zero is the third label, at y 146, which leaves 120 pixels below it for negative figures.
constexpr ScaleLabels analysisScale{priced("+$20k"), priced("+$10k"), priced(" $00k"),
                                    priced("-$10k"), priced("-$20k"), priced("-$30k")};

// The label set of each scale selector; Income and Summary share one.
constexpr std::array<const ScaleLabels*, 8> scaleLabelSets{
    &incomeScale, &taxationScale, &houseScale,    &utilitiesScale,
    &carScale,    &incomeScale,   &analysisScale, &perDayScale};

// Indexed by the tab itself, whereas the label sets start at tab 1; the blank first entry keeps
// the two apart.
constexpr std::array<std::string_view, 8> heading{
    "",          "INCOME SOURCES", "TAXATION",         "HOUSE COSTS",
    "UTILITIES", "CAR COSTS",      "SPENDABLE INCOME", "THE BOTTOM LINE"};

constexpr std::array<std::string_view, 4> decades{"1960s", "1970s", "1980s", "1990s"};

} // namespace

void drawMoneyScale(const View& v)
{
    draw::colour(palette::black);
    draw::fill(34, 61, 42, 210);
    // The selector must be 0 to 7, so tab 0, which would give -1, must not come here.
    const ScaleLabels& labels = *scaleLabelSets[scaleSelector(v)];
    draw::colour(palette::textGrey);
    for (int i = 0; i < 6; ++i) {
        const int y = 66 + 40 * i;
        draw::line(66, y, 72, y);
        draw::text(34, y + 5, labels[i].text());
    }
    draw::line(72, 66, 72, 266);
}

void drawDecadeAxis()
{
    for (int i = 0; i < 4; ++i) {
        // A decade is 50 pixels, 5 a year as in drawSeriesTrace: its first year, at x 114, is 35
        // pixels in, hence 1967.
        const int x = 79 + 50 * i;
        draw::text(x + 12, 290, decades[i]);
        draw::line(x, 273, x, 279);
    }
    // The loop marks only where each decade starts, so the right end needs its own tick.
    draw::line(279, 273, 279, 279);
    draw::line(79, 273, 279, 273);
}

void drawSeriesPage(const View& v)
{
    draw::colour(palette::textGrey);
    draw::text(335, 71, heading[v.tab]);
    // Must come before the decade axis, which sets no colour and relies on the text grey this
    // leaves current.
    drawMoneyScale(v);
    drawDecadeAxis();
    drawSeriesGrid();
    drawItemMenu(v);
    drawViewOptions(v);
    drawSeriesPlot(v);
    drawLinkLine(v.tab);
}

} // namespace hl
