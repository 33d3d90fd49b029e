// The sheets of an export. Data files are read as the viewer reads them: the first 35 values
// of a series file, the records of a balance file up to the days of its year. A short series
// file gives a column that ends early; a balance file gives one row per day it holds.
#include "writers/export_sheets.h"

#include "folder/folder.h"
#include "table/decimal.h"
#include "table/paths.h"
#include "table/sources.h"
#include "table/table.h"

#include "data/catalogue.h"
#include "data/reader.h"

#include <algorithm>
#include <optional>

namespace hl::tool {
namespace {

// The data file at path, or nothing when it is missing; an unreadable one, or one that is no
// regular file, is a problem.
std::optional<Held> present(const std::string& path, int limit, Problems& problems)
{
    Held held = readData(path, limit);
    if (held.state == Held::unreadable) problems.in(path, "cannot read: " + held.why);
    if (held.state == Held::notRegular) problems.in(path, "cannot read: not a regular file");
    // A missing file passes both tests above and ends here unreported; a reported one ends here
    // too, so the caller goes on to its other files with the problem noted.
    if (held.state != Held::read) return {};
    return held;
}

Figure amount(std::int32_t hundredths) { return {Figure::amount, hundredths, {0, 0, 0}}; }

// Builds the table by column: the year rows are laid down first, then each series file found
// appends one figure to every row, so all rows stay as long as the header.
void addSeries(const std::string& dir, std::vector<Sheet>& sheets, Problems& problems)
{
    Sheet sheet{seriesSheet(), {"year"}, {}};
    for (int i = 0; i < seriesLength; ++i)
        sheet.rows.push_back({{Figure::year, seriesFirstYear + i, {0, 0, 0}}});
    for (std::string_view file : seriesFiles()) {
        std::optional<Held> held = present(inFolder(dir, file), seriesLength, problems);
        if (!held) continue;
        // The header keeps the file's name, "inc_me" for "inc_me.dat", and keyOf puts the ending
        // back to find the file in the catalogue. The cut needs a name of at least four
        // characters.
        sheet.header.emplace_back(file.substr(0, file.size() - 4)); // without ".dat"
        // Runs over all years, not over the values held: a file with 30 values fills rows 0 to 29
        // and pads the later rows with blanks, so the next file's column still lines up.
        for (int i = 0; i < seriesLength; ++i)
            sheet.rows[i].push_back(
                i < static_cast<int>(held->values.size()) ? amount(held->values[i]) : Figure{});
    }
    // The header starts with "year" alone, so a size of 1 means that no series file was read, and
    // the sheet of bare years is dropped.
    if (sheet.header.size() > 1) sheets.push_back(std::move(sheet));
}

void addBalances(const std::string& dir, int year, std::vector<Sheet>& sheets, Problems& problems)
{
    // balanceFile takes the year as an offset from balanceFirstYear, the same count readSheets
    // loops over.
    std::string path = inFolder(dir, balanceFile(year - balanceFirstYear));
    // Two values a day, so the limit is 730 in a common year and 732 in a leap year.
    std::optional<Held> held = present(path, 2 * daysInYear(year), problems);
    if (!held) return;
    Sheet sheet{balanceSheet(year), {"date", "husband", "wife"}, {}};
    // Values alternate husband, wife: k = 4 and 5 are the pair of day index 2. Testing k + 1
    // leaves out a last value without its partner, and on an empty file it avoids the unsigned
    // wrap of size() - 1; such a file still gives a sheet, with no rows.
    for (std::size_t k = 0; k + 1 < held->values.size(); k += 2)
        sheet.rows.push_back({{Figure::date, 0, dateOfDay(year, static_cast<int>(k / 2))},
                              amount(held->values[k]),
                              amount(held->values[k + 1])});
    sheets.push_back(std::move(sheet));
}

// A page and menu item that a series column feeds.
struct Feed {
    int tab;
    std::string item;
};

// Every page and item a column code feeds, in catalogue order.
std::vector<Feed> feedsOf(std::string_view code)
{
    const std::string file = std::string(code) + ".dat";
    std::vector<Feed> feeds;
    for (int tab = 1; tab < tabCount; ++tab) {
        std::span<const SeriesEntry> entries = seriesList(tab);
        for (std::size_t k = 0; k < entries.size(); ++k) {
            if (entries[k].file != file) continue;
            feeds.push_back(
                {tab, k < static_cast<std::size_t>(itemCount(tab))
                          ? std::string(entries[k].label)
                          : std::string(itemLabel(tab, static_cast<int>(k) - itemCount(tab))) +
                                ", consumption in kWh"});
        }
    }
    return feeds;
}

// A sum of cells of one row, written with the references of a workbook's syntax: a cell as
// open + "B3" + close, a range as open + "B3" + to + "F3" + close.
std::string formula(const Figure& f, int row, std::string_view open, std::string_view close,
                    std::string_view to)
{
    const auto place = [&](int column) { return columnName(column) + std::to_string(row); };
    bool range = f.sumOf.size() > 1;
    for (std::size_t i = 0; i < f.sumOf.size(); ++i)
        range = range && f.sumOf[i].sign > 0 &&
                f.sumOf[i].column == f.sumOf[0].column + static_cast<int>(i);
    std::string text;
    if (range)
        return "SUM(" + std::string(open) + place(f.sumOf.front().column) + std::string(to) +
               place(f.sumOf.back().column) + std::string(close) + ")";
    for (const CellTerm& t : f.sumOf) {
        if (t.sign < 0 || !text.empty()) text += t.sign < 0 ? "-" : "+";
        text += std::string(open) + place(t.column) + std::string(close);
    }
    return text;
}

} // namespace

std::vector<Sheet> readSheets(const std::string& dir, Problems& problems)
{
    std::vector<Sheet> sheets;
    // The series sheet has to come first, because keyOf looks for it only at index 0.
    addSeries(dir, sheets, problems);
    for (int m = 0; m < balanceYears; ++m) addBalances(dir, balanceFirstYear + m, sheets, problems);
    return sheets;
}

std::optional<Sheet> keyOf(const std::vector<Sheet>& sheets)
{
    if (sheets.empty() || sheets[0].name != seriesSheet()) return {};
    Sheet key{keySheet(), {"code", "page", "item"}, {}};
    const auto text = [](std::string_view t) {
        return Figure{Figure::text, 0, {0, 0, 0}, std::string(t)};
    };
    for (std::size_t c = 1; c < sheets[0].header.size(); ++c)
        for (const Feed& feed : feedsOf(sheets[0].header[c]))
            key.rows.push_back(
                {text(sheets[0].header[c]), text(tabName(feed.tab)), text(feed.item)});
    return key;
}

std::string seriesName(std::string_view code)
{
    std::vector<Feed> feeds = feedsOf(code);
    return feeds.empty() ? std::string() : feeds[0].item;
}

int headerRows(const Sheet& sheet) { return sheet.above.empty() ? 1 : 2; }

std::string odsFormula(const Figure& figure, int row)
{
    return "of:=" + formula(figure, row, "[.", "]", ":.");
}

std::string xlsxFormula(const Figure& figure, int row) { return formula(figure, row, "", "", ":"); }

std::string shownText(const Figure& figure)
{
    switch (figure.kind) {
    case Figure::text:
        return figure.words;
    case Figure::year:
        return std::to_string(figure.value);
    case Figure::date:
        return isoDate(figure.day);
    case Figure::amount:
        return formatAmount(figure.value);
    case Figure::blank:
        break;
    }
    return "";
}

std::vector<int> columnChars(const Sheet& sheet)
{
    std::vector<int> chars;
    for (const std::string& h : sheet.header) chars.push_back(static_cast<int>(h.size()));
    for (std::size_t c = 0; c < sheet.above.size() && c < chars.size(); ++c)
        chars[c] = std::max(chars[c], static_cast<int>(sheet.above[c].size()));
    for (const std::vector<Figure>& row : sheet.rows)
        for (std::size_t c = 0; c < row.size() && c < chars.size(); ++c)
            chars[c] = std::max(chars[c], static_cast<int>(shownText(row[c]).size()));
    return chars;
}

} // namespace hl::tool
