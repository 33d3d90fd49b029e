// The series table: a header "year" and one column per annual series file (its name without
// ".dat"), then one row per year from 1966. A column's empty years before its first figure
// are 0; it ends at its first empty cell after. A total of 0 whose items are all empty is
// empty: a new workbook's formulas give 0 in the years not filled yet.
#include "rules/cell_values.h"
#include "rules/import_rules.h"
#include "rules/series_totals.h"

#include "data/catalogue.h"
#include "data/reader.h"
#include "data/writer.h"

#include <algorithm>
#include <set>

namespace hl::tool {
namespace {

constexpr int lastYear = seriesFirstYear + seriesLength - 1;

struct Column {
    std::string name;  // "inc_me"
    std::string bytes; // the data file so far
    int endedIn = 0;   // the year of its first empty cell after a figure, 0 while it goes on
    int leading = 0;   // the empty years before its first figure, taken as 0
    bool started = false;
};

// A total of the table, by the columns (counted from 1) of it and of its items.
struct TotalColumns {
    int total;
    std::vector<int> items;
};

// The totals whose column and items' columns the header all has, each after the totals it
// is made of.
std::vector<TotalColumns> totalsIn(const std::vector<Column>& cols)
{
    const auto columnOf = [&](std::string_view code) {
        for (std::size_t c = 0; c < cols.size(); ++c)
            if (cols[c].name == code) return static_cast<int>(c) + 1;
        return 0;
    };
    std::vector<TotalColumns> totals;
    for (const SeriesTotal& total : seriesTotals()) {
        TotalColumns t{columnOf(total.code), {}};
        for (const Term& item : total.items) t.items.push_back(columnOf(item.code));
        if (t.total && std::find(t.items.begin(), t.items.end(), 0) == t.items.end())
            totals.push_back(std::move(t));
    }
    return totals;
}

// Which cells of the row are empty: the blank ones, and a total of 0 whose items are all
// empty (a figure the household typed into a total stays).
std::vector<bool> emptyCells(const Table& t, const TableRow& row, int width,
                             const std::vector<TotalColumns>& totals)
{
    std::vector<bool> empty(static_cast<std::size_t>(width));
    for (int c = 1; c < width; ++c) empty[static_cast<std::size_t>(c)] = isBlank(cellAt(row, c));
    for (const TotalColumns& total : totals) {
        const Cell& c = cellAt(row, total.total);
        bool itemsEmpty = true;
        for (int item : total.items)
            itemsEmpty = itemsEmpty && empty[static_cast<std::size_t>(item)];
        if (itemsEmpty && !unusable(c) && amountOf(t, c).hundredths == 0)
            empty[static_cast<std::size_t>(total.total)] = true;
    }
    return empty;
}

// The note on the columns whose first years were empty: each group of columns with the same
// years, "inc_me, incwif 1966 to 1979".
std::optional<std::string> leadingNote(const std::vector<Column>& cols)
{
    std::vector<std::pair<int, std::string>> groups; // years, then the columns' names
    for (const Column& c : cols) {
        if (!c.started || !c.leading) continue;
        auto g = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& group) { return group.first == c.leading; });
        if (g == groups.end())
            groups.emplace_back(c.leading, c.name);
        else
            g->second += ", " + c.name;
    }
    if (groups.empty()) return {};
    std::string note = "the empty years before a column's first figure taken as 0: ";
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const int last = seriesFirstYear + groups[i].first - 1;
        note += (i ? "; " : "") + groups[i].second + " " + std::to_string(seriesFirstYear) +
                (last > seriesFirstYear ? " to " + std::to_string(last) : std::string());
    }
    return note;
}

bool knownSeries(const std::string& name)
{
    std::span<const std::string_view> files = seriesFiles();
    return std::find(files.begin(), files.end(), name + ".dat") != files.end();
}

// The columns the header names, into cols; false after an error in it.
bool header(const Table& t, const TableRow& row, std::vector<Column>& cols, Problems& problems)
{
    if (textOf(cellAt(row, 0)) != "year") {
        problems.in(placeOf(t, row, 0),
                    "missing header: the first row must be 'year' and the series names");
        return false;
    }
    bool ok = true;
    std::set<std::string> named; // looked up, not searched: a header may be very wide
    for (int i = 1; i < reach(row); ++i) {
        const std::string name = textOf(cellAt(row, i));
        const bool twice = !named.insert(name).second;
        if (name.empty())
            problems.in(placeOf(t, row, i), "column " + std::to_string(i + 1) + " has no name");
        else if (!knownSeries(name))
            problems.in(placeOf(t, row, i),
                        "unknown column " + quoted(name) +
                            ": columns are series file names without .dat, such as inc_me");
        else if (twice)
            problems.in(placeOf(t, row, i), "column " + quoted(name) + " appears twice");
        ok = ok && !twice && knownSeries(name);
        cols.push_back({name, {}, 0});
    }
    return ok;
}

void cell(const Table& t, const TableRow& row, int column, bool empty, int year, Column& col,
          Reading& reading, Problems& problems)
{
    const Cell& c = cellAt(row, column);
    std::string where = col.name + " " + std::to_string(year) + ": ";
    if (empty) {
        if (!col.started) ++col.leading;
        if (col.started && !col.endedIn) col.endedIn = year;
        return;
    }
    if (col.endedIn) {
        problems.in(placeOf(t, row, column), where + "a value after the empty cell of " +
                                                 std::to_string(col.endedIn) +
                                                 ": a series file cannot hold a gap");
        return;
    }
    if (!col.started)
        for (int y = 0; y < col.leading; ++y) putInt(col.bytes, 0);
    col.started = true;
    if (std::optional<std::string> why = unusable(c)) {
        problems.in(placeOf(t, row, column), where + *why);
        return;
    }
    Amount a = amountOf(t, c);
    reading.rounded += a.rounded && a.hundredths;
    if (a.hundredths)
        putInt(col.bytes, *a.hundredths);
    else
        problems.in(placeOf(t, row, column), where + quoted(textOf(c)) + ": " + std::string(a.why));
}

// A year written as a number or as text, or a date cell (a year typed as a date and shown
// "yyyy"), which gives its year.
bool isYear(const Cell& c, int year)
{
    if (c.kind == Cell::date) return c.day.year == year;
    if (c.kind == Cell::text) return c.value == std::to_string(year);
    Amount a = parseStoredNumber(c.value);
    return c.kind == Cell::number && !a.rounded && a.hundredths == year * 100;
}

enum class Fit { yes, badShape, badYear };

// Whether the row can be read as the given year: its cells are read only when it can, and
// rows after a year out of order are not read at all (they would all be out of step).
Fit rowFits(const Table& t, const TableRow& row, int year, int width, Problems& problems)
{
    if (year > lastYear) {
        problems.in(placeOf(t, row), "a row after 2000: the series run from 1966 to 2000");
        return Fit::badYear;
    }
    if (!isYear(cellAt(row, 0), year)) {
        problems.in(placeOf(t, row, 0), "year " + quoted(textOf(cellAt(row, 0))) + " where " +
                                            std::to_string(year) +
                                            " is due: one row per year from 1966, in order");
        return Fit::badYear;
    }
    if (std::optional<int> cells = cellsOffWidth(t, row, width)) {
        problems.in(placeOf(t, row), std::to_string(*cells) + " cells where the header has " +
                                         std::to_string(width));
        return Fit::badShape;
    }
    return Fit::yes;
}

// The table with its rows of years turned oldest first, when they run from the last year down
// to 1966 one by one, as a table sorted newest first does, said in a note; nothing otherwise.
std::optional<Table> yearsIncreasing(const Table& t, Problems& problems)
{
    const std::size_t years = t.rows.size() - 1;
    if (years < 2) return {};
    for (std::size_t r = 1; r < t.rows.size(); ++r)
        if (!isYear(cellAt(t.rows[r], 0), seriesFirstYear + static_cast<int>(years - r))) return {};
    std::optional<Table> out = t;
    std::reverse(out->rows.begin() + 1, out->rows.end());
    problems.note(placeOf(t, t.rows.front()) +
                  ": the years decrease, newest first: read oldest first");
    return out;
}

} // namespace

void importSeries(const Table& table, Reading& reading, std::vector<OutFile>& out,
                  Problems& problems)
{
    SourceProblems of(problems, table.file);
    const std::optional<Table> ordered =
        table.rows.empty() ? std::nullopt : yearsIncreasing(table, problems);
    const Table& t = ordered ? *ordered : table;
    if (t.rows.empty()) {
        problems.in(placeOf(t, TableRow{1, {}}), "missing header: the file is empty");
        return;
    }
    std::vector<Column> cols;
    if (!header(t, t.rows[0], cols, problems)) return;
    const int width = static_cast<int>(cols.size()) + 1;
    const std::vector<TotalColumns> totals = totalsIn(cols);
    for (std::size_t r = 1; r < t.rows.size(); ++r) {
        int year = seriesFirstYear + static_cast<int>(r) - 1;
        Fit fit = rowFits(t, t.rows[r], year, width, problems);
        if (fit == Fit::badYear) break;
        if (fit == Fit::badShape) continue;
        const std::vector<bool> empty = emptyCells(t, t.rows[r], width, totals);
        for (int c = 0; c + 1 < width; ++c)
            cell(t, t.rows[r], c + 1, empty[static_cast<std::size_t>(c) + 1], year, cols[c],
                 reading, problems);
    }
    if (std::optional<std::string> note = leadingNote(cols))
        problems.note(placeOf(t, t.rows[0]) + ": " + *note);
    for (Column& c : cols) out.push_back({c.name + ".dat", std::move(c.bytes)});
}

} // namespace hl::tool
