// A new workbook. Its totals are formulas, so that a household types only the items; each
// formula's value is stored beside it, as spreadsheets store theirs, for the import to read.
#include "writers/new_workbook.h"

#include "rules/series_totals.h"
#include "table/dates.h"
#include "table/sources.h"

#include "data/catalogue.h"
#include "data/reader.h"

#include <algorithm>

namespace hl::tool {
namespace {

int columnOf(const Sheet& sheet, std::string_view code)
{
    return static_cast<int>(std::find(sheet.header.begin(), sheet.header.end(), code) -
                            sheet.header.begin());
}

// The row's formula of total, with its value from the row's figures (an empty cell is 0).
Figure totalIn(const Sheet& sheet, const std::vector<Figure>& row, const SeriesTotal& total)
{
    Figure f{Figure::amount, 0, {0, 0, 0}};
    for (const Term& t : total.items) {
        const int column = columnOf(sheet, t.code);
        f.sumOf.push_back({column, t.sign});
        f.value += t.sign * row[static_cast<std::size_t>(column)].value;
    }
    return f;
}

Sheet seriesOf()
{
    Sheet sheet{seriesSheet(), {"year"}, {}, {""}};
    for (std::string_view file : seriesFiles()) {
        std::string_view code = file.substr(0, file.size() - 4); // without ".dat"
        sheet.header.emplace_back(code);
        sheet.above.push_back(seriesName(code));
    }
    for (int i = 0; i < seriesLength; ++i) {
        std::vector<Figure> row(sheet.header.size());
        row[0] = {Figure::year, seriesFirstYear + i, {0, 0, 0}};
        for (const SeriesTotal& total : seriesTotals())
            row[static_cast<std::size_t>(columnOf(sheet, total.code))] = totalIn(sheet, row, total);
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

Sheet balancesOf(int year)
{
    Sheet sheet{balanceSheet(year), {"date", "husband", "wife"}, {}};
    for (int day = 0; day < daysInYear(year); ++day)
        sheet.rows.push_back({{Figure::date, 0, dateOfDay(year, day)}, {}, {}});
    return sheet;
}

} // namespace

std::vector<Sheet> newWorkbookSheets()
{
    std::vector<Sheet> sheets{seriesOf()};
    for (int m = 0; m < balanceYears; ++m) sheets.push_back(balancesOf(balanceFirstYear + m));
    if (std::optional<Sheet> key = keyOf(sheets)) sheets.push_back(std::move(*key));
    return sheets;
}

} // namespace hl::tool
