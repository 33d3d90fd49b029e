// The table of a page's figures, written into a caller's buffer: no allocation, so that the
// viewer can copy a page while it runs.
#include "data/figures_table.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace hl {
namespace {

// Turns one page's figures into text in one of three forms. writeFiguresTable writes the heading,
// hands the figures to balancesTable for tab 0 or to seriesTable for the others, and closes the
// HTML table that the heading opened. Numbers are first formatted into Cells, fixed arrays on the
// stack, then passed as views to Output, which adds the form's separators, tags and escapes. All
// output goes through Output::put, which keeps to the buffer's bound and counts the length.
constexpr std::string_view recordedColumn = "As recorded (\xC2\xA3)";
constexpr std::string_view correctedColumn = "Inflation-corrected (\xC2\xA3 of 2000)";
constexpr std::string_view consumptionColumn = "Consumption (kWh)";
constexpr std::array<std::string_view, 4> dayColumns{"Date", "Husband (\xC2\xA3)",
                                                     "Wife (\xC2\xA3)", "Sum (\xC2\xA3)"};
constexpr std::array<std::string_view, 4> statisticNames{"Maximum (\xC2\xA3)", "Minimum (\xC2\xA3)",
                                                         "Average (\xC2\xA3)", "Swing (\xC2\xA3)"};
constexpr std::array<std::string_view, 3> viewNames{
    "as recorded", "inflation-corrected to year-2000 money",
    "as recorded and inflation-corrected to year-2000 money"};

// A cell's text, built in place.
struct Cell {
    // The longest amount takes 21 of the 32 bytes: a sign, 19 digits and the point. text() is a
    // view into this array, so it is valid only while the Cell lives.
    std::array<char, 32> bytes{};
    int size = 0;
    [[nodiscard]] std::string_view text() const { return {bytes.data(), std::size_t(size)}; }
};

// Hundredths with two decimals: 123450 is "1234.50", -7 is "-0.07".
Cell amount(std::int64_t hundredths)
{
    Cell c;
    std::uint64_t m = static_cast<std::uint64_t>(hundredths);
    // Negating as unsigned is defined for the lowest int64 too, whose positive value does not fit
    // an int64.
    if (hundredths < 0) m = 0 - m;
    std::array<char, 24> digits{}; // lowest first
    int n = 0;
    // At least three digits keep a zero before the point: 7 gives the digits 7, 0, 0, written
    // backwards as 0.07.
    while (m > 0 || n < 3) {
        digits[n++] = static_cast<char>('0' + m % 10);
        m /= 10;
    }
    if (hundredths < 0) c.bytes[c.size++] = '-';
    for (; n > 0; --n) {
        if (n == 2) c.bytes[c.size++] = '.';
        c.bytes[c.size++] = digits[n - 1];
    }
    return c;
}

Cell number(int value, int width)
{
    Cell c;
    std::array<char, 12> digits{};
    int n = 0;
    // value is converted to unsigned, so it must not be negative. Zeros fill up to width: 3 with
    // width 2 gives 03.
    for (unsigned v = static_cast<unsigned>(value); v > 0 || n < width; v /= 10)
        digits[n++] = static_cast<char>('0' + v % 10);
    for (; n > 0; --n) c.bytes[c.size++] = digits[n - 1];
    return c;
}

Cell date(int year, const BalanceDay& d)
{
    Cell c;
    for (const Cell& part : {number(year, 4), number(d.month, 2), number(d.day, 2)}) {
        // An empty c marks the first part, so year 1992, month 3, day 5 becomes 1992-03-05.
        if (c.size) c.bytes[c.size++] = '-';
        for (char ch : part.text()) c.bytes[c.size++] = ch;
    }
    return c;
}

Cell statistic(std::int64_t cents)
{
    std::array<char, 24> text{};
    Cell c;
    // The plot draws its statistics with this same function, so the table shows these four figures
    // as the page does.
    c.size = statisticText(cents, text);
    for (int k = 0; k < c.size; ++k) c.bytes[k] = text[k];
    return c;
}

// Appends to the buffer what fits, and counts the whole.
class Output {
  public:
    Output(TableForm form, std::span<char> out) : form_(form), out_(out) {}

    void put(std::string_view s)
    {
        for (char c : s) {
            if (size_ < out_.size()) out_[size_] = c;
            // Counted even when the byte was dropped, so a size() above the buffer's length tells
            // the caller that the table was cut.
            ++size_;
        }
    }

    // A cell's text, escaped for the form.
    void cellText(std::string_view s)
    {
        if (form_ == TableForm::html) {
            for (char c : s)
                put(c == '&'   ? "&amp;"
                    : c == '<' ? "&lt;"
                    : c == '>' ? "&gt;"
                               : std::string_view(&c, 1));
            return;
        }
        // A cell a"b becomes "a""b"; one without a comma, quote or line feed goes out bare.
        if (form_ == TableForm::csv && s.find_first_of(",\"\n") != std::string_view::npos) {
            put("\"");
            for (char c : s) put(c == '"' ? "\"\"" : std::string_view(&c, 1));
            put("\"");
            return;
        }
        put(s);
    }

    // One line of cells; header cells are <th> in HTML.
    void line(std::initializer_list<std::string_view> cells, bool header = false)
    {
        if (form_ == TableForm::html) put("<tr>");
        bool first = true;
        for (std::string_view c : cells) {
            if (form_ == TableForm::html)
                put(header ? "<th>" : "<td>");
            else if (!first)
                put(form_ == TableForm::csv ? "," : "\t");
            cellText(c);
            if (form_ == TableForm::html) put(header ? "</th>" : "</td>");
            first = false;
        }
        put(form_ == TableForm::html ? "</tr>\n" : "\n");
    }

    // A line of a statistic: its name is a header cell.
    void statisticLine(std::string_view name, std::string_view value)
    {
        if (form_ != TableForm::html) return line({name, value});
        put("<tr><th>");
        cellText(name);
        put("</th><td>");
        cellText(value);
        put("</td></tr>\n");
    }

    // "PAGE: ITEM, VIEW": one cell, which CSV quotes as it holds a comma.
    void heading(const PageFigures& f)
    {
        // Balances has two views: mode 1 is the corrected one, and any other mode counts as
        // recorded. On the other pages mode indexes viewNames directly and must be 0 to 2.
        const std::string_view view = viewNames[f.tab == 0 && f.mode != 1 ? 0 : f.mode];
        std::array<char, 128> bytes{};
        std::size_t n = 0;
        // The parts are joined before cellText sees them, so the whole heading is escaped as one
        // cell; bytes past 128 are dropped.
        for (std::string_view part : {tabName(f.tab), std::string_view(": "),
                                      itemLabel(f.tab, f.item), std::string_view(", "), view})
            for (char c : part)
                if (n < bytes.size()) bytes[n++] = c;
        if (form_ == TableForm::html) put("<meta charset=\"utf-8\">\n<table>\n<caption>");
        cellText({bytes.data(), n});
        put(form_ == TableForm::html ? "</caption>\n" : "\n");
    }

    [[nodiscard]] TableForm form() const { return form_; }
    [[nodiscard]] std::size_t size() const { return size_; }

  private:
    TableForm form_;
    std::span<char> out_;
    std::size_t size_ = 0;
};

void seriesTable(const SeriesFigures& s, Output& o)
{
    std::array<std::string_view, 4> names{"Year"};
    int columns = 1;
    // The order of these tests fixes the columns. The row loop below repeats it, and the two must
    // stay alike or figures land under the wrong name.
    if (s.showsRecorded) names[columns++] = recordedColumn;
    if (s.showsCorrected) names[columns++] = correctedColumn;
    if (s.showsConsumption) names[columns++] = consumptionColumn;
    const bool html = o.form() == TableForm::html;
    if (html) o.put("<thead>\n");
    // The column line and the rows have 2 to 4 cells; the unused ones are left off.
    auto emit = [&](const std::array<std::string_view, 4>& c, bool header) {
        // A braced initializer_list has its length fixed in the source, hence one call for each
        // width.
        switch (columns) {
        case 2:
            return o.line({c[0], c[1]}, header);
        case 3:
            return o.line({c[0], c[1], c[2]}, header);
        default:
            return o.line({c[0], c[1], c[2], c[3]}, header);
        }
    };
    emit(names, true);
    if (html) o.put("</thead>\n<tbody>\n");
    for (int k = 0; k < s.years; ++k) {
        const SeriesYear& y = s.rows[k];
        // Named locals, since cells holds views into them until emit returns.
        const Cell year = number(y.year, 4), recorded = amount(y.recorded),
                   corrected = amount(y.corrected), energy = amount(y.consumption);
        std::array<std::string_view, 4> cells{year.text()};
        int n = 1;
        // A year without money keeps an empty cell, so the columns after it stay in place.
        if (s.showsRecorded) cells[n++] = y.hasMoney ? recorded.text() : "";
        if (s.showsCorrected) cells[n++] = y.hasMoney ? corrected.text() : "";
        if (s.showsConsumption) cells[n++] = y.hasConsumption ? energy.text() : "";
        emit(cells, false);
    }
    if (html) o.put("</tbody>\n");
}

void balancesTable(const BalanceFigures& b, Output& o)
{
    const bool html = o.form() == TableForm::html;
    if (html) o.put("<thead>\n");
    o.line({dayColumns[0], dayColumns[1], dayColumns[2], dayColumns[3]}, true);
    if (html) o.put("</thead>\n<tbody>\n");
    for (int k = 0; k < b.days; ++k) {
        const BalanceDay& d = b.rows[k];
        // The temporary Cells live to the end of this statement, so the views stay valid while
        // line reads them.
        o.line({date(b.year, d).text(), amount(d.husband).text(), amount(d.wife).text(),
                amount(d.sum).text()});
    }
    if (html) o.put("</tbody>\n");
    if (b.days == 0) return; // the page prints no statistics for a year without a record
    // HTML sets the statistics apart with a second table body, the other forms with the empty
    // line.
    o.put(html ? "<tbody>\n" : "\n");
    // Same order as statisticNames, with which k pairs them.
    const std::int64_t values[] = {b.maximum, b.minimum, b.average, b.swing};
    for (int k = 0; k < 4; ++k) o.statisticLine(statisticNames[k], statistic(values[k]).text());
    if (html) o.put("</tbody>\n");
}

} // namespace

std::size_t writeFiguresTable(const PageFigures& figures, TableForm form, std::span<char> out)
{
    Output o(form, out);
    o.heading(figures);
    if (figures.tab == 0)
        balancesTable(figures.balances, o);
    else
        seriesTable(figures.series, o);
    if (form == TableForm::html) o.put("</table>\n");
    return o.size();
}

} // namespace hl
