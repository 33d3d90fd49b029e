// The header of a table found and the table cut to it: the rows above it dropped, the cells
// moved left by the blank columns before it, the columns after it and the closing total rows
// left alone with a note, and any value left of the header refused at its cell.
#include "rules/table_frame.h"

#include "rules/cell_values.h"
#include "table/sources.h"

#include "data/catalogue.h"

#include <algorithm>
#include <array>
#include <utility>

namespace hl::tool {
namespace {

// A header cell's text as compared: surrounding spaces dropped, letters in lower case.
std::string headerName(const Cell& cell)
{
    if (cell.kind != Cell::text) return {};
    const std::size_t first = cell.value.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    std::string s = cell.value.substr(first, cell.value.find_last_not_of(" \t") - first + 1);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The header pandas gives its column of row numbers when read back and written again.
bool isRowNumbersName(const Cell& cell) { return headerName(cell) == "unnamed: 0"; }

// The column of the row's first cell that is not blank, -1 for none; a first cell naming a
// column of row numbers ("Unnamed: 0") is passed over, as that column is.
int firstFilled(const TableRow& row)
{
    for (const Cell& c : row.cells)
        if (!isBlank(c) && !(c.column == 0 && isRowNumbersName(c))) return c.column;
    return -1;
}

// The whole number a cell holds as digits alone ("0", "17"), -1 for any other.
long long countOf(const Cell& cell)
{
    if ((cell.kind != Cell::text && cell.kind != Cell::number) || cell.value.empty() ||
        cell.value.size() > 9 || cell.value.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoll(cell.value);
}

bool isSeriesName(std::string_view name)
{
    for (std::string_view file : seriesFiles())
        if (file.substr(0, file.size() - 4) == name) return true;
    return false;
}

// A name close enough to a series name to be one mistyped, never a note beside the table.
bool looksLikeSeries(std::string_view name)
{
    for (std::string_view file : seriesFiles()) {
        const std::string_view code = file.substr(0, file.size() - 4);
        const std::size_t apart =
            name.size() > code.size() ? name.size() - code.size() : code.size() - name.size();
        if (name.starts_with(code) || (apart <= 2 && editDistance(name, code) <= 2)) return true;
    }
    return false;
}

// Where the table stands: the index of its header row, its first column, the columns it
// has, and the columns the header reaches (those from first + width left alone).
struct Frame {
    std::size_t header = 0;
    int first = 0, width = 0, reach = 0;
};

bool isTotal(const Cell& cell)
{
    const std::string word = headerName(cell);
    return word == "total" || word == "sum" || word == "average";
}

std::string namedList(const TableRow& header, int from, int to)
{
    constexpr int shown = 10;
    std::string list;
    int named = 0;
    for (int c = from; c < to; ++c) {
        const Cell& cell = cellAt(header, c);
        if (isBlank(cell) || ++named > shown) continue;
        list += (list.empty() ? "" : ", ") + quoted(textOf(cell));
    }
    if (named > shown) list += " and " + std::to_string(named - shown) + " more";
    return list;
}

// The first number of the rows' numbers that the column just left of the header holds, as
// pandas and R write them beside a table: a header cell blank or "Unnamed: 0", and below it
// in every row one cell counting the rows from 0 or from 1. -1 when it holds anything else.
long long rowNumbersFrom(const Table& t, int column)
{
    const Cell& head = cellAt(t.rows.front(), column);
    if (t.rows.size() < 2 || (!isBlank(head) && !isRowNumbersName(head)) || head.span != 1)
        return -1;
    const long long from = countOf(cellAt(t.rows[1], column));
    if (from != 0 && from != 1) return -1;
    for (std::size_t r = 1; r < t.rows.size(); ++r) {
        const Cell& c = cellAt(t.rows[r], column);
        if (c.span != 1 || countOf(c) != from + static_cast<long long>(r) - 1) return -1;
    }
    return from;
}

// Drops the column of the rows' numbers, with a note saying where it stood.
void passRowNumbers(Table& t, int column, long long from, Problems& problems)
{
    problems.note(placeOf(t, t.rows.front(), column) +
                  ": the rows' numbers beside the table, counting from " + std::to_string(from) +
                  ", passed over");
    for (TableRow& row : t.rows)
        std::erase_if(row.cells, [&](const Cell& c) { return c.column == column; });
}

void cut(Table& t, const Frame& f, Problems& problems)
{
    t.rows.erase(t.rows.begin(), t.rows.begin() + static_cast<std::ptrdiff_t>(f.header));
    if (f.first > 0)
        if (const long long from = rowNumbersFrom(t, f.first - 1); from >= 0)
            passRowNumbers(t, f.first - 1, from, problems);
    std::vector<std::string> totals; // the notes of the total rows, from the last
    while (t.rows.size() > 1 && isTotal(cellAt(t.rows.back(), f.first))) {
        totals.push_back(placeOf(t, t.rows.back()) + ": the row " +
                         quoted(textOf(cellAt(t.rows.back(), f.first))) + " left alone");
        t.rows.pop_back();
    }
    // The rows left alone are not held: a flood of total rows would keep their room.
    if (!totals.empty()) t.rows.shrink_to_fit();
    if (f.reach > f.first + f.width)
        problems.note(placeOf(t, t.rows.front()) + ": columns left alone: " +
                      namedList(t.rows.front(), f.first + f.width, f.reach));
    for (auto note = totals.rbegin(); note != totals.rend(); ++note) problems.note(*note);
    if (f.first == 0 && f.reach == f.width) return;
    // A cell spans columns (a sheet's repeated cell): each part of its span is taken as the
    // columns it covers are, left of the header, in the table, left alone or past them.
    const int end = f.first + f.width;
    for (TableRow& row : t.rows) {
        std::vector<Cell> kept;
        kept.reserve(row.cells.size());
        for (Cell& c : row.cells) {
            const int from = c.column, to = c.column + c.span;
            if (!isBlank(c))
                for (int k = from; k < std::min(to, f.first); ++k)
                    problems.in(placeOf(t, row, k),
                                quoted(textOf(c)) + ": a value left of the header's first column");
            const auto keep = [&](int a, int b) {
                if (a >= b) return;
                kept.push_back(c);
                kept.back().column = a - f.first;
                kept.back().span = b - a;
            };
            keep(std::max(from, f.first), std::min(to, end));
            keep(std::max(from, std::max(end, f.reach)), to);
        }
        row.cells = std::move(kept);
    }
    t.firstColumn += f.first;
}

} // namespace

void frameSeries(Table& t, Problems& problems)
{
    if (std::exchange(t.framed, true)) return;
    SourceProblems of(problems, t.file);
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        TableRow& row = t.rows[r];
        const int first = firstFilled(row);
        if (first < 0 || headerName(cellAt(row, first)) != "year") continue;
        Frame f{r, first, 1, reach(row)};
        for (Cell& c : row.cells) {
            std::string name = headerName(c);
            if (c.column == first || (c.column > first && isSeriesName(name)))
                c.value = std::move(name);
        }
        for (auto c = row.cells.rbegin(); c != row.cells.rend() && c->column > first; ++c)
            if (const std::string name = headerName(*c);
                isSeriesName(name) || looksLikeSeries(name)) {
                f.width = c->column + c->span - first;
                break;
            }
        // A header of no series at all is the rules' to refuse, column by column.
        if (f.width == 1) f.width = f.reach - first;
        cut(t, f, problems);
        return;
    }
}

void frameBalances(Table& t, Problems& problems)
{
    if (std::exchange(t.framed, true)) return;
    SourceProblems of(problems, t.file);
    constexpr std::array<std::string_view, 3> names{"date", "husband", "wife"};
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        TableRow& row = t.rows[r];
        const int first = firstFilled(row);
        if (first < 0) continue;
        bool header = true;
        for (int k = 0; k < 3; ++k)
            header = header && headerName(cellAt(row, first + k)) == names[k];
        if (!header) continue;
        // The three names are three cells, none repeated: they differ.
        for (Cell& c : row.cells)
            if (c.column >= first && c.column < first + 3) c.value = names[c.column - first];
        cut(t, Frame{r, first, 3, std::max(reach(row), first + 3)}, problems);
        return;
    }
}

} // namespace hl::tool
