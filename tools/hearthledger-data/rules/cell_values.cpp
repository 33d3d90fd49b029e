// Cells as amounts and texts: each kind read the one way it can be.
#include "rules/cell_values.h"

#include "readers/amount_text.h"
#include "table/shown_text.h"

namespace hl::tool {

Amount amountOf(const Table& table, const Cell& cell)
{
    // Comes before the switch so that a blank cell has its own reason, whichever kind it is stored
    // as.
    if (isBlank(cell)) return {{}, "no amount"};
    switch (cell.kind) {
    case Cell::text:
        // Only text depends on the table's decimal mark; a number cell is read without it.
        return parseShownAmount(cell.value, table.decimalMark);
    case Cell::number:
        return parseStoredNumber(cell.value);
    case Cell::date:
        return {{}, "a date, not an amount"};
    case Cell::error:
        return {{}, "an error value, not an amount"};
    case Cell::blank: // taken by isBlank above
    case Cell::noValue:
        break;
    }
    return {{}, "a formula without a stored value"};
}

std::string textOf(const Cell& cell)
{
    // A date cell keeps its day apart from value, so its text is made here.
    return cell.kind == Cell::date ? isoDate(cell.day) : cell.value;
}

std::string quoted(std::string_view text)
{
    // The quotes are added outside shownText, so cutting a long text cannot lose the closing one.
    std::string out(1, '\'');
    out += shownText(text);
    out += '\'';
    return out;
}

// balance() and dateOf() put this reason before any other.
std::optional<std::string> unusable(const Cell& cell)
{
    if (cell.kind == Cell::error) return quoted(cell.value) + " is an error value";
    if (cell.kind == Cell::noValue)
        return "a formula without a stored value: open the workbook in the spreadsheet and save "
               "it there, which stores the values of its formulas";
    return {};
}

} // namespace hl::tool
