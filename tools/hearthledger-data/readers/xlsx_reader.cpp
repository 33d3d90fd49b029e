// A worksheet part streamed: sheetData's rows (r counted from 1) and their cells (r as "B12";
// where a row or cell has no r, the one after the last). A cell is taken by its type t: a
// number (the v text as written, a date where its style shows a date), a shared or inline
// string, a formula's string, a boolean (as the text TRUE or FALSE), an error; a formula
// without a v has no stored value.
#include "readers/xlsx_reader.h"

#include "readers/sheets.h"
#include "readers/xlsx_dates.h"
#include "readers/xlsx_parts.h"
#include "xml/xml_stream.h"

#include <charconv>

namespace hl::tool {
namespace {

struct Styles {
    std::vector<bool> dates;
    bool system1904 = false;
    SharedStrings strings;
};

constexpr std::int64_t lastRow = 1048576; // of any sheet, as spreadsheets number them

// The row number a row's r or a reference gives, from 1 to lastRow; -1 when it is none.
std::int64_t rowNumberOf(std::string_view digits)
{
    std::int64_t v = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return error == std::errc() && end == digits.data() + digits.size() && v >= 1 && v <= lastRow &&
                   digits[0] != '+'
               ? v
               : -1;
}

// The column of a reference "B12" (from 0); -1 when it is no reference (lowercase letters
// included), -2 when its letters name a column past XFD.
std::int64_t columnOf(std::string_view ref)
{
    std::int64_t column = 0;
    std::size_t k = 0;
    for (; k < ref.size() && ref[k] >= 'A' && ref[k] <= 'Z'; ++k)
        column = std::min<std::int64_t>(column * 26 + (ref[k] - 'A' + 1), bounds::columns + 1);
    if (k == 0 || rowNumberOf(ref.substr(k)) < 0) return -1;
    return column > bounds::columns ? -2 : column - 1;
}

// A reference or number as a message's place shows it, cut short.
std::string shownRef(std::string_view ref)
{
    const std::string quoted = quotedName(std::string(ref));
    return quoted.substr(1, quoted.size() - 2);
}

struct SheetRead {
    const Styles* styles;
    XmlHandlers handlers;
    SheetRows rows;
    std::int64_t rowNumber = 0, column = -1;
    bool inRow = false, inCell = false, hasValue = false, formula = false, inlineText = false;
    int phonetic = 0;
    std::string type, style, value;
    int capture = 0; // 1 inside v, 2 inside a t of an inline string

    void open(const XmlName& name, XmlAttributes attrs)
    {
        if (name.is(spreadsheetNs, "row")) {
            startRow(attribute(attrs, XmlName::none, "r"));
        } else if (inRow && name.is(spreadsheetNs, "c")) {
            startCell(attrs);
        } else if (inCell && name.is(spreadsheetNs, "v")) {
            capture = 1;
            hasValue = true;
        } else if (inCell && name.is(spreadsheetNs, "f")) {
            formula = true;
        } else if (inCell && name.is(spreadsheetNs, "rPh")) {
            ++phonetic;
        } else if (inCell && name.is(spreadsheetNs, "t") && type == "inlineStr" && !phonetic) {
            capture = 2;
            inlineText = true;
        }
    }

    // Refuses the read at the place given, inside the sheet.
    void refuse(const std::string& place, const std::string& what)
    {
        rows.problems->in(rows.table->file + ":" + rows.table->sheet + "!" + place, what);
        handlers.stop = true;
    }

    // A row whose r (where given) is a row number past the row before.
    void startRow(const char* r)
    {
        const std::int64_t number = r ? rowNumberOf(r) : rowNumber + 1;
        if (r && number < 0)
            return refuse(shownRef(r), "no row number (1 to " + std::to_string(lastRow) + ")");
        if (number <= rowNumber)
            return refuse(std::to_string(number), "a row out of order, before the row it follows");
        rowNumber = number;
        column = -1;
        inRow = true;
        rows.startRow(rowNumber);
    }

    void startCell(XmlAttributes attrs)
    {
        // r, t and s, found in one pass; an element holds each attribute once.
        const char *ref = nullptr, *t = nullptr, *s = nullptr;
        for (const XmlAttribute& a : attrs) {
            if (a.name.ns != XmlName::none || a.name.local.size() != 1) continue;
            const char c = a.name.local[0];
            const char** slot = c == 'r' ? &ref : c == 't' ? &t : c == 's' ? &s : nullptr;
            if (slot && !*slot) *slot = a.value;
        }
        const std::int64_t at = ref ? columnOf(ref) : column + 1;
        if (at == -1)
            return refuse(shownRef(ref),
                          "no cell reference (A1 to XFD1048576, the column in capitals)");
        if (at == -2) return refuse(shownRef(ref), "a cell past the last column, XFD");
        column = at;
        type = t ? t : "n";
        style = s ? s : "0";
        value.clear();
        inCell = true;
        hasValue = formula = inlineText = false;
        phonetic = capture = 0;
    }

    void close(const XmlName& name)
    {
        if (name.is(spreadsheetNs, "v") || name.is(spreadsheetNs, "t"))
            capture = 0;
        else if (name.is(spreadsheetNs, "rPh"))
            --phonetic;
        else if (inCell && name.is(spreadsheetNs, "c")) {
            inCell = false;
            if (!rows.add(cell(), column, 1)) handlers.stop = true;
        } else if (name.is(spreadsheetNs, "row")) {
            inRow = false;
            if (!rows.endRow(1)) handlers.stop = true;
        }
    }

    void text(std::string_view piece)
    {
        if (!capture || !rows.table) return;
        if (static_cast<std::int64_t>(value.size() + piece.size()) > bounds::cellText) {
            rows.problems->in(placeOf(*rows.table, rows.row, static_cast<int>(column)),
                              "a cell of more than " + grouped(bounds::cellText) + " characters");
            handlers.stop = true;
            return;
        }
        value.append(piece);
    }

    [[nodiscard]] bool isDateStyle() const
    {
        std::size_t k = 0;
        const auto [end, error] = std::from_chars(style.data(), style.data() + style.size(), k);
        return error == std::errc() && k < styles->dates.size() && styles->dates[k];
    }

    Cell cell()
    {
        Cell c;
        const auto set = [&](Cell::Kind kind, std::string v) {
            c.kind = kind;
            c.value = std::move(v);
        };
        if (type == "inlineStr" && inlineText)
            set(Cell::text, value);
        else if (!hasValue || (value.empty() && type != "str"))
            // A library may write a formula's value as <v></v>: none was stored. An empty
            // string is the one empty value a cell can hold.
            set(formula ? Cell::noValue : Cell::blank, "");
        else if (type == "s")
            sharedString(c);
        else if (type == "str")
            set(Cell::text, value);
        else if (type == "b")
            set(Cell::text, value == "1" ? "TRUE" : "FALSE");
        else if (type == "e")
            set(Cell::error, value);
        else if (type == "d")
            setIsoDate(c, value);
        else
            numberCell(c);
        if (c.kind == Cell::text && c.value.empty()) c.kind = Cell::blank;
        return c;
    }

    void sharedString(Cell& c) const
    {
        std::size_t k = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), k);
        c.kind = Cell::text;
        if (error == std::errc() && end == value.data() + value.size() &&
            k < styles->strings.size())
            c.value = styles->strings.at(k);
        else
            c.kind = Cell::error, c.value = "no shared string " + value;
    }

    void numberCell(Cell& c) const
    {
        c.kind = Cell::number;
        c.value = value;
        if (!isDateStyle()) return;
        if (std::optional<Date> d = serialDate(value, styles->system1904)) {
            c.kind = Cell::date;
            c.day = *d;
        }
    }
};

bool readSheet(const Archive& archive, const XlsxSheet& sheet, const Styles& styles,
               WorkbookSheets& sheets, Problems& problems)
{
    SheetRead r;
    r.styles = &styles;
    r.rows.sheets = &sheets;
    r.rows.problems = &problems;
    r.rows.table = sheets.begin(sheet.name, problems);
    if (sheets.twice) return false; // said as a second sheet for a source: the read ends
    if (!r.rows.table) return true; // left alone
    r.handlers.namespaces = xlsxNamespaces();
    r.handlers.unqualified = spreadsheetNs; // a part that declares no namespace is in its own
    r.handlers.open = [&](const XmlName& n, XmlAttributes a) { r.open(n, a); };
    r.handlers.close = [&](const XmlName& n) { r.close(n); };
    r.handlers.text = [&](std::string_view t) { r.text(t); };
    return parseXmlEntry(archive, sheet.entry, r.handlers, problems) && !r.handlers.stop;
}

} // namespace

bool readXlsx(const Archive& archive, const std::string& part, WorkbookSheets& sheets,
              Problems& problems)
{
    XlsxWorkbook workbook;
    if (!readWorkbookPart(archive, part, workbook, problems)) return false;
    Styles styles;
    styles.system1904 = workbook.system1904;
    if (!workbook.styles.empty() && hasEntry(archive, workbook.styles) &&
        !readDateStyles(archive, workbook.styles, styles.dates, problems))
        return false;
    if (!workbook.sharedStrings.empty() && hasEntry(archive, workbook.sharedStrings) &&
        !readSharedStrings(archive, workbook.sharedStrings, styles.strings, problems))
        return false;
    for (const XlsxSheet& sheet : workbook.sheets)
        if (!readSheet(archive, sheet, styles, sheets, problems)) return false;
    return true;
}

} // namespace hl::tool
