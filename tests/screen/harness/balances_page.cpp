// The Balances page drawn the way its layout says, as an expected picture.
#include "balances_page.h"

#include "series_layout.h"
#include "support/page_layout.h"

#include <string>

namespace screen {
namespace {

constexpr std::array<int, 12> daysPerMonth{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<const char*, 12> monthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// One Latin-1 byte, not the two bytes UTF-8 would use, so it adds a single character to the text
// passed on.
const std::string pound = "\xA3";

// One element for each drawn line, with the word breaks made by hand. A lost comma would join two
// lines and leave a null pointer at the end, which drawExplanation would then pass to text.
constexpr std::array<const char*, 7> explanation{
    "The horizontal red line in the graph", "shows the level of the Savings Limit",
    "Penalty Threshold. If the balance in", "your combined current accounts veers",
    "above this threshold, the amount of",  "Welfare Benefit you receive is prop-",
    "ortionally reduced below the norm."};

int monthWidth(int month, int leap) { return daysPerMonth[month] + (month == 2 ? leap : 0); }

// Clears the whole window, so it has to run before anything else is drawn on the page.
void drawTabStrip(Expected& e, int tab)
{
    e.fill("cleared window", 0, 0, xdrive::windowWidth, xdrive::windowHeight, black);
    for (int i = 0; i < hl::test::tabs::count; ++i)
        e.fill("tab button", hl::test::tabs::left(i), hl::test::tabs::top, hl::test::tabs::width,
               hl::test::tabs::height, gridGrey);
    for (int i = 0; i < 8; ++i)
        e.text("tab label", std::string(series::tabLabel(i)), series::tabLabelX(i), 32,
               i == tab ? white : textGrey);
}

// The scale runs 40 pixels to the thousand: k = 0 puts 5k at y 66, and k = 5 puts 0k at y 266, the
// foot of the axis. The labels sit 5 lower than their ticks.
void drawMoneyScale(Expected& e)
{
    for (int k = 0; k < 6; ++k) {
        e.text("money scale label", pound + std::to_string(5 - k) + "k", 34, 71 + 40 * k, textGrey);
        e.line("money scale tick", 53, 66 + 40 * k, 59, 66 + 40 * k, textGrey);
    }
    e.line("vertical axis", 60, 266, 60, 66, textGrey);
}

void drawMonthAxis(Expected& e, int leap)
{
    // One pixel a day: 67 to 431 is 365 columns, and a leap day adds one more. After twelve months
    // x is 432 + leap, where the closing tick goes.
    e.line("month axis line", 67, 273, 431 + leap, 273, textGrey);
    int x = 67;
    for (int m = 0; m < 12; ++m) {
        e.text("month label", monthNames[m], x + 7, 293, textGrey);
        e.line("month tick", x, 273, x, 278, textGrey);
        x += monthWidth(m, leap);
    }
    e.line("closing month tick", x, 273, x, 278, textGrey);
}

void drawGrid(Expected& e, int leap)
{
    // Reaches past the closing grid line at x 432 + leap, but ends at y 271, so the month axis
    // already drawn at y 273 survives.
    e.fill("cleared plot area", 67, 66, 367 + leap, 206, black);
    for (int y = 66; y <= 266; y += 40)
        e.line("horizontal grid line", 67, y, 431 + leap, y, gridGrey);
    int x = 67;
    for (int m = 0; m < 12; ++m) {
        e.line("vertical grid line", x, 266, x, 66, gridGrey);
        x += monthWidth(m, leap);
    }
    e.line("vertical grid line", x, 266, x, 66, gridGrey);
}

void drawOptions(Expected& e, const std::array<bool, 2>& lit)
{
    e.text("view option 0", "Show the graph as original monetary values.", 34, 402,
           lit[0] ? green : textGrey);
    e.text("view option 1", "Show the graph inflation-corrected to " + pound + "Y2k.", 34, 420,
           lit[1] ? yellow : textGrey);
}

// With no year lit, the comparison with an empty optional is false for each row and the whole menu
// stays grey.
void drawMenu(Expected& e, std::optional<int> lit)
{
    e.text("menu heading", "YEAR", 465, 71, textGrey);
    for (int year = firstYear; year <= lastYear; ++year)
        e.text("year label", std::to_string(year), 465, 91 + 18 * (year - firstYear),
               lit == year ? green : textGrey);
}

void drawStatistics(Expected& e, const std::optional<Statistics>& s)
{
    e.fill("cleared statistics area", statisticsArea.left, statisticsArea.top,
           statisticsArea.width(), statisticsArea.height(), black);
    // Without statistics the area is left cleared, with no amounts in it.
    if (!s) return;
    e.text("maximum", amountText(s->maximum), 92, 321, white);
    e.text("minimum", amountText(s->minimum), 92, 339, white);
    e.text("average", amountText(s->average), 92, 357, white);
    e.text("swing", amountText(s->swing), 92, 375, white);
}

void drawTrace(Expected& e, std::string_view what, std::uint32_t colour,
               const std::vector<int>& levels)
{
    // Each segment joins a day to the one before it, so an empty or one-day record draws nothing.
    for (std::size_t j = 1; j < levels.size(); ++j) {
        int x = dayX(static_cast<int>(j));
        e.line(what, x - 1, levelY(levels[j - 1]), x, levelY(levels[j]), colour);
    }
}

// The grid goes first because it clears the plot area. The limit line and then the traces follow,
// so where they cross, the sum covers the wife's trace, and hers the husband's.
void drawPlot(Expected& e, const BalancesView& view)
{
    int leap = leapDays(view.year);
    double f = view.corrected ? factor(view.year) : 1.0;
    Records read = recordsRead(view.year, view.file);
    drawGrid(e, leap);
    drawStatistics(e, statistics(read, f));
    int limit = limitLineY(view.year, view.corrected);
    e.line("savings-limit line", 67, limit, 431 + leap, limit, red);
    std::vector<int> husband, wife, sum;
    for (const Record& r : read) {
        husband.push_back(level(shownCents(r.husband, f)));
        wife.push_back(level(shownCents(r.wife, f)));
        // Adds the two whole-number levels, not the cents, so any rounding in them carries into
        // the sum.
        sum.push_back(husband.back() + wife.back());
    }
    drawTrace(e, "husband's trace", blue, husband);
    drawTrace(e, "wife's trace", pink, wife);
    drawTrace(e, "sum trace", green, sum);
}

void drawLabels(Expected& e)
{
    // Padded to eight characters each, so that the pound sign is always the ninth. The rows share
    // their y with the amounts in drawStatistics: 321, 339, 357, 375.
    const std::array<const char*, 4> names{"Maximum ", "Minimum ", "Average ", "Swing   "};
    for (int i = 0; i < 4; ++i)
        e.text("statistic label", names[i] + pound, 34, 321 + 18 * i, textGrey);
    e.text("trace key", "TRACE KEY", 184, 321, textGrey);
    e.text("trace key", "BLUE = Husband's account", 184, 339, textGrey);
    e.text("trace key", "PINK = Wife's account", 184, 357, textGrey);
    e.text("trace key", "GREEN = Sum of the two", 184, 375, textGrey);
}

void drawExplanation(Expected& e)
{
    for (int i = 0; i < 7; ++i) e.text("explanation", explanation[i], 389, 318 + 17 * i, red);
}

} // namespace

Expected balancesPage(const BalancesView& view)
{
    Expected e;
    drawTabStrip(e, 0);
    drawMoneyScale(e);
    drawMonthAxis(e, leapDays(view.year));
    drawOptions(e, view.optionsLit);
    drawMenu(e, view.yearLit);
    drawPlot(e, view);
    drawLabels(e);
    e.unknown(0, 436, xdrive::windowWidth, 13); // the link line belongs to the link's own checks
    drawExplanation(e);
    return e;
}

// The clearing in drawTabStrip covers the full window, so this picture also has black everywhere
// below the strip.
Expected tabStrip(int tab)
{
    Expected e;
    drawTabStrip(e, tab);
    return e;
}

// The y follows the rows of drawMenu, 7 above the label's own: 84 for firstYear, 102 for the next.
// A change of row spacing there must be repeated here. The year is not checked against the menu's
// range.
Point yearClick(int year) { return {400, 84 + 18 * (year - firstYear)}; }

} // namespace screen
