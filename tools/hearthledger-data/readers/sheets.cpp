// Sheet names matched to the sources, and the rows of a sheet kept within the bounds.
#include "readers/sheets.h"

#include "readers/amount_text.h"
#include "table/shown_text.h"

#include "data/catalogue.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace hl::tool {
namespace {

constexpr std::int64_t mostNamed = 20; // the sheets left alone that the note names

// The refusals of the bounds, each said as its constant gives it.
std::string rowsBound() { return "more than " + grouped(bounds::rows) + " rows in the sheet"; }
std::string cellsBound()
{
    return "more than " + grouped(bounds::cells) + " cells in the workbook";
}
std::string textBound()
{
    return "more than " + sizeText(bounds::heldText) + " of text in the cells of the workbook";
}

std::optional<Table>* slotOf(Sources& sources, const std::string& name)
{
    const std::optional<int> source = sourceOfName(foldedName(name));
    if (!source) return nullptr;
    return *source == 0 ? &sources.series : &sources.balances[*source - 1];
}

// Where a text cell stands, for the message that names it: the place is written only then.
struct TextPlace {
    const Table* table;
    int row, column;
};

std::string placeOf(const TextPlace& p)
{
    return p.table->sheet + "!" + columnName(p.column) + std::to_string(p.row);
}

// The text cells of the tables that hold a digit: only those may read as amounts, so a sheet
// of words costs nothing here.
struct TextCells {
    std::vector<std::string_view> texts;
    std::vector<TextPlace> places;
};

TextCells textCells(const Sources& sources)
{
    TextCells out;
    const auto take = [&](const std::optional<Table>& t) {
        if (!t) return;
        for (const TableRow& row : t->rows)
            for (const Cell& c : row.cells)
                if (c.kind == Cell::text &&
                    c.value.find_first_of("0123456789") != std::string::npos) {
                    out.texts.push_back(c.value);
                    out.places.push_back({&*t, row.number, c.column});
                }
    };
    take(sources.series);
    for (const std::optional<Table>& t : sources.balances) take(t);
    return out;
}

} // namespace

bool settleTextMark(const std::string& path, Sources& sources, std::optional<char> asked,
                    Problems& problems)
{
    const TextCells cells = textCells(sources);
    const MarkChoice choice = decimalMarkOf(cells.texts, ',', asked);
    if (choice.mark) {
        if (sources.series) sources.series->decimalMark = *choice.mark;
        for (std::optional<Table>& t : sources.balances)
            if (t) t->decimalMark = *choice.mark;
        return true;
    }
    SourceProblems of(problems, path);
    const std::string at =
        path + ":" + placeOf(cells.places[choice.unsettled ? choice.setting : choice.breaking]);
    if (choice.unsettled)
        problems.in(at, markUnsettled(cells.texts[choice.setting]));
    else
        problems.in(at, markConflictAt(cells.texts[choice.breaking], cells.texts[choice.setting],
                                       placeOf(cells.places[choice.setting])));
    return false;
}

Table* WorkbookSheets::begin(const std::string& name, Problems& problems)
{
    std::optional<Table>* slot = slotOf(*sources, name);
    if (!slot) {
        // The note names a few; a workbook of a thousand sheets costs no more to read.
        if (foldedName(name) != keySheet() && othersCount++ < mostNamed)
            others.push_back(name.substr(0, 1024));
        return nullptr;
    }
    if (slot->has_value()) {
        problems.in(path, "two sheets for one source: " + quotedName((*slot)->sheet) + " and " +
                              quotedName(name));
        twice = true;
        return nullptr;
    }
    slot->emplace();
    (*slot)->file = path;
    (*slot)->sheet = name;
    return &**slot;
}

bool WorkbookSheets::anyKept() const
{
    return sources->series ||
           std::any_of(sources->balances.begin(), sources->balances.end(),
                       [](const std::optional<Table>& t) { return t.has_value(); });
}

std::string quotedName(const std::string& name)
{
    std::string quoted(1, '\'');
    quoted += shownText(name);
    quoted += '\'';
    return quoted;
}

std::int64_t repeatCount(const char* text)
{
    if (!text || !*text) return 1;
    std::int64_t n = 0;
    for (; *text; ++text) {
        if (*text < '0' || *text > '9') return 1;
        n = std::min<std::int64_t>(n * 10 + (*text - '0'), std::int64_t{1} << 40);
    }
    return std::max<std::int64_t>(n, 1);
}

void SheetRows::startRow(std::int64_t n)
{
    number = n;
    row.number = static_cast<int>(std::min<std::int64_t>(n, INT_MAX));
    row.cells.clear();
}

bool SheetRows::refuse(std::int64_t column, const std::string& what)
{
    problems->in(placeOf(*table, row, static_cast<int>(column)), what);
    return false;
}

bool SheetRows::add(Cell cell, std::int64_t column, std::int64_t count)
{
    if (!table || cell.kind == Cell::blank || count <= 0) return true;
    if (column > bounds::columns - count)
        return refuse(std::min(column, bounds::columns), "a cell past the last column, XFD");
    if (number > bounds::rows) return refuse(column, rowsBound());
    const std::int64_t end =
        row.cells.empty() ? 0 : row.cells.back().column + row.cells.back().span;
    const std::int64_t blanks = column - end;
    if (blanks < 0) return refuse(column, "a cell out of order, before the cell it follows");
    if (sheets->cellsHeld + blanks + count > bounds::cells) return refuse(column, cellsBound());
    const std::int64_t text = static_cast<std::int64_t>(cell.value.size());
    if (sheets->textHeld + text > bounds::heldText) return refuse(column, textBound());
    sheets->cellsHeld += blanks + count;
    sheets->textHeld += text;
    // The blank columns before it are one blank cell, as the cell is one cell for its count.
    if (blanks > 0) {
        row.cells.emplace_back();
        row.cells.back().column = static_cast<int>(end);
        row.cells.back().span = static_cast<int>(blanks);
    }
    row.cells.push_back(std::move(cell));
    row.cells.back().column = static_cast<int>(column);
    row.cells.back().span = static_cast<int>(count);
    return true;
}

bool SheetRows::endRow(std::int64_t count)
{
    if (!table || row.cells.empty() || count <= 0) return true;
    if (number > bounds::rows - count + 1) {
        row.number = static_cast<int>(std::clamp<std::int64_t>(number, bounds::rows + 1, INT_MAX));
        problems->in(placeOf(*table, row), rowsBound());
        return false;
    }
    if (!table->rows.empty() && table->rows.back().number >= number) {
        problems->in(placeOf(*table, row), "a row out of order, before the row it follows");
        return false;
    }
    const std::int64_t width = reach(row);
    const std::int64_t more = width * (count - 1);
    std::int64_t text = 0;
    for (const Cell& c : row.cells) text += static_cast<std::int64_t>(c.value.size());
    if (sheets->cellsHeld + more > bounds::cells) {
        // The first of the repeated rows that no longer fits
        row.number = static_cast<int>(number + (bounds::cells - sheets->cellsHeld) / width + 1);
        problems->in(placeOf(*table, row), cellsBound());
        return false;
    }
    // A row repeated is kept once for each row it stands for, as the rules read rows one by
    // one; its text is counted again for each, so the copies stay within the bound.
    if (sheets->textHeld + text * (count - 1) > bounds::heldText) {
        row.number = static_cast<int>(
            number + (text ? (bounds::heldText - sheets->textHeld) / text + 1 : count));
        problems->in(placeOf(*table, row), textBound());
        return false;
    }
    sheets->cellsHeld += more;
    sheets->textHeld += text * (count - 1);
    for (std::int64_t k = 0; k < count; ++k) {
        table->rows.push_back(row);
        table->rows.back().number = static_cast<int>(number + k);
    }
    return true;
}

} // namespace hl::tool
