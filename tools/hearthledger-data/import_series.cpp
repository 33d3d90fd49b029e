// series.csv: a header "year," and one column per annual series file (its name without
// ".dat"), then one row per year from 1966. A column ends at its first empty cell.
#include "decimal.h"
#include "csv.h"
#include "data/writer.h"
#include "import.h"

#include "data/catalogue.h"
#include "data/reader.h"

#include <algorithm>

namespace hl::tool {
namespace {

constexpr int lastYear = seriesFirstYear + seriesLength - 1;

struct Column {
    std::string name;  // "inc_me"
    std::string bytes; // the data file so far
    int endedIn = 0;   // the year of its first empty cell, 0 while it goes on
};

bool knownSeries(const std::string& name)
{
    std::span<const std::string_view> files = seriesFiles();
    return std::find(files.begin(), files.end(), name + ".dat") != files.end();
}

// The columns the header names, into cols; false after an error in it.
bool header(const std::string& path, const Row& row, std::vector<Column>& cols, Problems& problems)
{
    if (row.cells.empty() || row.cells[0] != "year") {
        problems.at(path, row.line,
                    "missing header: the first row must be 'year' and the series names");
        return false;
    }
    bool ok = true;
    for (std::size_t i = 1; i < row.cells.size(); ++i) {
        const std::string& name = row.cells[i];
        bool twice =
            std::any_of(cols.begin(), cols.end(), [&](const Column& c) { return c.name == name; });
        if (name.empty())
            problems.at(path, row.line, "column " + std::to_string(i + 1) + " has no name");
        else if (!knownSeries(name))
            problems.at(path, row.line,
                        "unknown column '" + name +
                            "': columns are series file names without .dat, such as inc_me");
        else if (twice)
            problems.at(path, row.line, "column '" + name + "' appears twice");
        ok = ok && !twice && knownSeries(name);
        cols.push_back({name, {}, 0});
    }
    return ok;
}

void cell(const std::string& path, const Row& row, int year, const std::string& text, Column& col,
          Problems& problems)
{
    std::string where = col.name + " " + std::to_string(year) + ": ";
    if (text.empty()) {
        if (!col.endedIn) col.endedIn = year;
        return;
    }
    if (col.endedIn) {
        problems.at(path, row.line,
                    where + "a value after the empty cell of " + std::to_string(col.endedIn) +
                        ": a series file cannot hold a gap");
        return;
    }
    Amount a = parseAmount(text);
    if (a.hundredths)
        putInt(col.bytes, *a.hundredths);
    else
        problems.at(path, row.line, where + "'" + text + "': " + std::string(a.why));
}

enum class Fit { yes, badShape, badYear };

// Whether the row can be read as the given year: its cells are read only when it can, and
// rows after a year out of order are not read at all (they would all be out of step).
Fit rowFits(const std::string& path, const Row& row, int year, std::size_t width,
            Problems& problems)
{
    if (year > lastYear) {
        problems.at(path, row.line, "a row after 2000: the series run from 1966 to 2000");
        return Fit::badYear;
    }
    if (row.cells[0] != std::to_string(year)) {
        problems.at(path, row.line,
                    "year '" + row.cells[0] + "' where " + std::to_string(year) +
                        " is due: one row per year from 1966, in order");
        return Fit::badYear;
    }
    if (row.cells.size() != width) {
        problems.at(path, row.line,
                    std::to_string(row.cells.size()) + " cells where the header has " +
                        std::to_string(width));
        return Fit::badShape;
    }
    return Fit::yes;
}

} // namespace

void importSeries(const std::string& path, std::vector<OutFile>& out, Problems& problems)
{
    std::size_t before = problems.lines.size();
    std::vector<Row> rows = readCsv(path, problems);
    if (rows.empty() && problems.lines.size() == before)
        problems.at(path, 1, "missing header: the file is empty");
    std::vector<Column> cols;
    if (rows.empty() || !header(path, rows[0], cols, problems)) return;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        int year = seriesFirstYear + static_cast<int>(r) - 1;
        Fit fit = rowFits(path, rows[r], year, cols.size() + 1, problems);
        if (fit == Fit::badYear) break;
        if (fit == Fit::badShape) continue;
        for (std::size_t c = 0; c < cols.size(); ++c)
            cell(path, rows[r], year, rows[r].cells[c + 1], cols[c], problems);
    }
    for (Column& c : cols) out.push_back({c.name + ".dat", std::move(c.bytes)});
}

} // namespace hl::tool
