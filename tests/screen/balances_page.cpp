// The Balances page drawn the way its layout says, as an expected picture.
#include "balances_page.h"

#include "series_layout.h"

#include <string>

namespace screen {
namespace {

constexpr std::array<int, 12> days_per_month{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<const char*, 12> month_names{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The pound sign as its single Latin-1 byte, not the two bytes of UTF-8.
const std::string pound = "\xA3";

constexpr std::array<const char*, 7> explanation{
    "The horizontal red line in the graph", "shows the level of the Savings Limit",
    "Penalty Threshold. If the balance in", "your combined current accounts veers",
    "above this threshold, the amount of",  "Welfare Benefit you receive is prop-",
    "ortionally reduced below the norm."};

int month_width(int month, int leap) { return days_per_month[month] + (month == 2 ? leap : 0); }

void draw_tab_strip(Expected& e, int tab)
{
    // Covers the whole window, so the strip must be drawn before everything else on the page.
    e.fill("cleared window", 0, 0, xdrive::window_width, xdrive::window_height, black);
    for (int i = 0; i < 8; ++i) e.fill("tab button", 34 + 73 * i, 17, 61, 21, grid_grey);
    for (int i = 0; i < 8; ++i)
        e.text("tab label", std::string(series::tab_label(i)), series::tab_label_x(i), 32,
               i == tab ? white : text_grey);
}

void draw_money_scale(Expected& e)
{
    // Ticks are 40 rows apart, one for each thousand: k = 0 is 5k at row 66, k = 5 is 0k at row
    // 266.
    for (int k = 0; k < 6; ++k) {
        e.text("money scale label", pound + std::to_string(5 - k) + "k", 34, 71 + 40 * k,
               text_grey);
        e.line("money scale tick", 53, 66 + 40 * k, 59, 66 + 40 * k, text_grey);
    }
    e.line("vertical axis", 60, 266, 60, 66, text_grey);
}

void draw_month_axis(Expected& e, int leap)
{
    // One column a day: 67 to 431 is 365 columns, and a leap day adds one.
    e.line("month axis line", 67, 273, 431 + leap, 273, text_grey);
    int x = 67;
    for (int m = 0; m < 12; ++m) {
        e.text("month label", month_names[m], x + 7, 293, text_grey);
        e.line("month tick", x, 273, x, 278, text_grey);
        x += month_width(m, leap);
    }
    // Twelve widths have been added, so x is 67 + 365 + leap, one column past the end of the axis
    // line: 432 when leap is 0.
    e.line("closing month tick", x, 273, x, 278, text_grey);
}

void draw_grid(Expected& e, int leap)
{
    // Cleared before the grid goes in. The rows end at 271, so the month axis at 273, drawn
    // earlier, is left whole.
    e.fill("cleared plot area", 67, 66, 367 + leap, 206, black);
    for (int y = 66; y <= 266; y += 40)
        e.line("horizontal grid line", 67, y, 431 + leap, y, grid_grey);
    int x = 67;
    for (int m = 0; m < 12; ++m) {
        e.line("vertical grid line", x, 266, x, 66, grid_grey);
        x += month_width(m, leap);
    }
    e.line("vertical grid line", x, 266, x, 66, grid_grey);
}

// Two flags rather than one choice, because a click on a row the options share lights both.
void draw_options(Expected& e, const std::array<bool, 2>& lit)
{
    e.text("view option 0", "Show the graph as original monetary values.", 34, 402,
           lit[0] ? green : text_grey);
    e.text("view option 1", "Show the graph inflation-corrected to " + pound + "Y2k.", 34, 420,
           lit[1] ? yellow : text_grey);
}

void draw_menu(Expected& e, std::optional<int> lit)
{
    e.text("menu heading", "YEAR", 465, 71, text_grey);
    // An empty lit equals no year, so the labels then all stay grey.
    for (int year = first_year; year <= last_year; ++year)
        e.text("year label", std::to_string(year), 465, 91 + 18 * (year - first_year),
               lit == year ? green : text_grey);
}

void draw_statistics(Expected& e, const std::optional<Statistics>& s)
{
    e.fill("cleared statistics area", statistics_area.left, statistics_area.top,
           statistics_area.width(), statistics_area.height(), black);
    // Without statistics the area is still cleared, but no figures are written.
    if (!s) return;
    e.text("maximum", amount_text(s->maximum), 92, 321, white);
    e.text("minimum", amount_text(s->minimum), 92, 339, white);
    e.text("average", amount_text(s->average), 92, 357, white);
    e.text("swing", amount_text(s->swing), 92, 375, white);
}

void draw_trace(Expected& e, std::string_view what, std::uint32_t colour,
                const std::vector<int>& levels)
{
    // Starts at the second day, each segment joining a day to the one before; none or one level
    // draws nothing.
    for (std::size_t j = 1; j < levels.size(); ++j) {
        int x = day_x(static_cast<int>(j));
        e.line(what, x - 1, level_y(levels[j - 1]), x, level_y(levels[j]), colour);
    }
}

void draw_plot(Expected& e, const BalancesView& view)
{
    int leap = leap_days(view.year);
    double f = view.corrected ? factor(view.year) : 1.0;
    Records read = records_read(view.year, view.file);
    // The grid clears the plot area, so it has to precede the limit line and the traces.
    draw_grid(e, leap);
    draw_statistics(e, statistics(read, f));
    int limit = limit_line_y(view.year, view.corrected);
    e.line("savings-limit line", 67, limit, 431 + leap, limit, red);
    std::vector<int> husband, wife, sum;
    for (const Record& r : read) {
        husband.push_back(level(shown_cents(r.husband, f)));
        wife.push_back(level(shown_cents(r.wife, f)));
        // Adds the two levels already worked out, not the cents: levels 30 and 20 give 50,
        // whatever level the summed cents would have.
        sum.push_back(husband.back() + wife.back());
    }
    draw_trace(e, "husband's trace", blue, husband);
    draw_trace(e, "wife's trace", pink, wife);
    // Drawn last, so it covers the others where they meet: while the wife's level is 0, green
    // hides blue.
    draw_trace(e, "sum trace", green, sum);
}

void draw_labels(Expected& e)
{
    // Padded to eight characters each, so that the pound sign is the ninth character of every
    // label.
    const std::array<const char*, 4> names{"Maximum ", "Minimum ", "Average ", "Swing   "};
    for (int i = 0; i < 4; ++i)
        e.text("statistic label", names[i] + pound, 34, 321 + 18 * i, text_grey);
    e.text("trace key", "TRACE KEY", 184, 321, text_grey);
    e.text("trace key", "BLUE = Husband's account", 184, 339, text_grey);
    e.text("trace key", "PINK = Wife's account", 184, 357, text_grey);
    e.text("trace key", "GREEN = Sum of the two", 184, 375, text_grey);
}

void draw_explanation(Expected& e)
{
    for (int i = 0; i < 7; ++i) e.text("explanation", explanation[i], 389, 318 + 17 * i, red);
}

} // namespace

Expected balances_page(const BalancesView& view)
{
    Expected e;
    draw_tab_strip(e, 0);
    draw_money_scale(e);
    draw_month_axis(e, leap_days(view.year));
    draw_options(e, view.options_lit);
    // year_lit is separate from year, as the page can show a year with none lit in the menu.
    draw_menu(e, view.year_lit);
    draw_plot(e, view);
    draw_labels(e);
    e.unknown(0, 436, xdrive::window_width, 13); // the link line belongs to the link's own checks
    draw_explanation(e);
    return e;
}

Expected tab_strip(int tab)
{
    Expected e;
    draw_tab_strip(e, tab);
    return e;
}

// Year n of the menu, counted from 0, takes 18 rows from 76 + 18 * n, and this is the ninth of
// them: for n = 4, row 156 in 148 to 165.
Point year_click(int year) { return {400, 84 + 18 * (year - first_year)}; }

} // namespace screen
