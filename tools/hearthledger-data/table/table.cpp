// Date cells of ISO values, places of cells for the messages, and the cells of a row by column.
#include "table/table.h"

#include <algorithm>

namespace hl::tool {

std::string columnName(int column)
{
    std::string name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name;
}

void setIsoDate(Cell& cell, std::string value)
{
    std::optional<Date> d = parseIso(std::string_view(value).substr(0, 10));
    cell.kind = d && dateExists(*d) ? Cell::date : Cell::text;
    cell.value = std::move(value);
    if (d) cell.day = *d;
}

std::string placeOf(const Table& table, const TableRow& row, int column)
{
    if (table.sheet.empty()) return placeOf(table, row);
    return table.file + ":" + table.sheet + "!" + columnName(table.firstColumn + column) +
           std::to_string(row.number);
}

std::string placeOf(const Table& table, const TableRow& row)
{
    if (table.sheet.empty()) return table.file + ":" + std::to_string(row.number);
    return table.file + ":" + table.sheet + "!" + std::to_string(row.number);
}

const Cell& cellAt(const TableRow& row, int column)
{
    static const Cell blank{};
    // The first cell that ends after the column.
    auto at = std::lower_bound(row.cells.begin(), row.cells.end(), column,
                               [](const Cell& c, int col) { return c.column + c.span <= col; });
    return at != row.cells.end() && at->column <= column ? *at : blank;
}

bool isBlank(const Cell& cell)
{
    return cell.kind == Cell::blank || (cell.kind == Cell::text && cell.value.empty());
}

int reach(const TableRow& row)
{
    for (auto c = row.cells.rbegin(); c != row.cells.rend(); ++c)
        if (!isBlank(*c)) return c->column + c->span;
    return 0;
}

std::optional<int> cellsOffWidth(const Table& table, const TableRow& row, int width)
{
    // The cells a row holds: a line's fields, each one cell; a sheet's row is as wide as it
    // reaches, repeated cells counted by their spans.
    const int cells = table.countedCells ? static_cast<int>(row.cells.size()) : reach(row);
    if (reach(row) <= width && (!table.countedCells || cells >= width)) return {};
    return std::max(cells < width ? cells : 0, reach(row));
}

} // namespace hl::tool
