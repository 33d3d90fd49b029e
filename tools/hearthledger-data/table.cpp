// The places of a table's cells and rows, as the messages name them.
#include "table.h"

namespace hl::tool {

std::string columnName(int column)
{
    std::string name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name;
}

std::string placeOf(const Table& table, const TableRow& row, int column)
{
    if (table.sheet.empty()) return placeOf(table, row);
    return table.file + ":" + table.sheet + "!" + columnName(column) + std::to_string(row.number);
}

std::string placeOf(const Table& table, const TableRow& row)
{
    if (table.sheet.empty()) return table.file + ":" + std::to_string(row.number);
    return table.file + ":" + table.sheet + "!" + std::to_string(row.number);
}

} // namespace hl::tool
