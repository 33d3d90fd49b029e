// The series table: a header "year" and one column per annual series file (its name without
// ".dat"), then one row per year from 1966. A column ends at its first blank cell.
#include "rules/cell_values.h"
#include "rules/import_rules.h"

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
    int endedIn = 0;   // the year of its first blank cell, 0 while it goes on
};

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

void cell(const Table& t, const TableRow& row, int column, int year, Column& col, Reading& reading,
          Problems& problems)
{
    const Cell& c = cellAt(row, column);
    std::string where = col.name + " " + std::to_string(year) + ": ";
    if (isBlank(c)) {
        if (!col.endedIn) col.endedIn = year;
        return;
    }
    if (col.endedIn) {
        problems.in(placeOf(t, row, column), where + "a value after the empty cell of " +
                                                 std::to_string(col.endedIn) +
                                                 ": a series file cannot hold a gap");
        return;
    }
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
std::optional<Table> yearsIncreasing(const Table& t, std::vector<std::string>& notes)
{
    const std::size_t years = t.rows.size() - 1;
    if (years < 2) return {};
    for (std::size_t r = 1; r < t.rows.size(); ++r)
        if (!isYear(cellAt(t.rows[r], 0), seriesFirstYear + static_cast<int>(years - r))) return {};
    std::optional<Table> out = t;
    std::reverse(out->rows.begin() + 1, out->rows.end());
    notes.push_back(placeOf(t, t.rows.front()) +
                    ": the years decrease, newest first: read oldest first");
    return out;
}

} // namespace

void importSeries(const Table& table, Reading& reading, std::vector<OutFile>& out,
                  Problems& problems)
{
    SourceProblems of(problems, table.file);
    const std::optional<Table> ordered =
        table.rows.empty() ? std::nullopt : yearsIncreasing(table, reading.notes);
    const Table& t = ordered ? *ordered : table;
    if (t.rows.empty()) {
        problems.in(placeOf(t, TableRow{1, {}}), "missing header: the file is empty");
        return;
    }
    std::vector<Column> cols;
    if (!header(t, t.rows[0], cols, problems)) return;
    const int width = static_cast<int>(cols.size()) + 1;
    for (std::size_t r = 1; r < t.rows.size(); ++r) {
        int year = seriesFirstYear + static_cast<int>(r) - 1;
        Fit fit = rowFits(t, t.rows[r], year, width, problems);
        if (fit == Fit::badYear) break;
        if (fit == Fit::badShape) continue;
        for (int c = 0; c + 1 < width; ++c)
            cell(t, t.rows[r], c + 1, year, cols[c], reading, problems);
    }
    for (Column& c : cols) out.push_back({c.name + ".dat", std::move(c.bytes)});
}

} // namespace hl::tool
