// content.xml streamed: each table:table is a sheet, each table:table-row a row (repeated by
// table:number-rows-repeated), each table:table-cell or covered cell a cell (repeated by
// table:number-columns-repeated). A cell is taken by its stored value type; the text of
// its paragraphs is only kept for a string, a cell of no type, and the text of an error
// (the shown text of a number or a date is only counted against the bound).
#include "readers/ods_reader.h"

#include "xml/xml_stream.h"

#include "data/catalogue.h"
#include "data/workbook_kind.h"

#include <functional>
#include <sys/stat.h>

namespace hl::tool {
namespace {

// The namespaces told apart.
enum Namespace { officeNs, tableNs, textNs, calcextNs, manifestNs };
const std::vector<XmlNamespace> contentNamespaces{
    {"urn:oasis:names:tc:opendocument:xmlns:office:1.0", officeNs},
    {"urn:oasis:names:tc:opendocument:xmlns:table:1.0", tableNs},
    {"urn:oasis:names:tc:opendocument:xmlns:text:1.0", textNs},
    {"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0", calcextNs}};
const std::vector<XmlNamespace> manifestNamespaces{
    {"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0", manifestNs}};

std::string valueOf(XmlAttributes attrs, int ns, std::string_view local)
{
    const char* v = attribute(attrs, ns, local);
    return v ? v : "";
}

// office:value-type, as far as it decides what a cell holds.
enum class ValueType { none, number, date, time, boolean, other }; // other: a string, or unknown

ValueType valueType(const char* type)
{
    const std::string_view t = type ? type : "";
    if (t.empty()) return ValueType::none;
    if (t == "float" || t == "currency" || t == "percentage") return ValueType::number;
    if (t == "date") return ValueType::date;
    if (t == "time") return ValueType::time;
    if (t == "boolean") return ValueType::boolean;
    return ValueType::other;
}

// What a cell's attributes say, kept until its end, when its paragraphs have been read.
struct CellStart {
    ValueType type = ValueType::none;
    bool error = false; // calcext:value-type is error, which alone marks an error
    std::string value;  // the stored value of its type
    bool formula = false;
    bool stringValue = false; // office:string-value given, which is then the text
    std::int64_t repeat = 1;

    // Whether the text of its paragraphs may be what the cell holds; the shown text of a
    // number, a date, a time or a boolean is not.
    [[nodiscard]] bool usesText() const
    {
        return error || type == ValueType::none || type == ValueType::other;
    }
};

// The attributes of a cell that say what it holds, found in one pass over its attributes.
struct CellAttributes {
    const char* valueType = nullptr;   // office:value-type
    const char* calcextType = nullptr; // calcext:value-type
    const char* formula = nullptr;     // table:formula
    const char* repeated = nullptr;    // table:number-columns-repeated
    const char* value = nullptr;       // office:value
    const char* dateValue = nullptr;   // office:date-value
    const char* timeValue = nullptr;   // office:time-value
    const char* booleanValue = nullptr;
    const char* stringValue = nullptr;
};

CellAttributes cellAttributes(XmlAttributes attrs)
{
    CellAttributes c;
    for (const XmlAttribute& a : attrs) {
        const std::string_view n = a.name.local;
        const char** slot = nullptr;
        if (a.name.ns == officeNs)
            slot = n == "value-type"      ? &c.valueType
                   : n == "value"         ? &c.value
                   : n == "date-value"    ? &c.dateValue
                   : n == "time-value"    ? &c.timeValue
                   : n == "boolean-value" ? &c.booleanValue
                   : n == "string-value"  ? &c.stringValue
                                          : nullptr;
        else if (a.name.ns == tableNs)
            slot = n == "formula"                   ? &c.formula
                   : n == "number-columns-repeated" ? &c.repeated
                                                    : nullptr;
        else if (a.name.ns == calcextNs && n == "value-type")
            slot = &c.calcextType;
        // An element holds each attribute once: the first found is the one.
        if (slot && !*slot) *slot = a.value;
    }
    return c;
}

CellStart cellStart(XmlAttributes attrs)
{
    const CellAttributes a = cellAttributes(attrs);
    const auto text = [](const char* v) { return std::string(v ? v : ""); };
    CellStart c;
    c.type = valueType(a.valueType);
    c.error = a.calcextType && std::string_view(a.calcextType) == "error";
    c.formula = a.formula != nullptr;
    c.repeat = repeatCount(a.repeated);
    switch (c.type) {
    case ValueType::number:
        c.value = text(a.value);
        break;
    case ValueType::date:
        c.value = text(a.dateValue);
        break;
    case ValueType::time:
        c.value = text(a.timeValue);
        break;
    case ValueType::boolean:
        c.value = text(a.booleanValue) == "true" ? "TRUE" : "FALSE";
        break;
    case ValueType::none:
    case ValueType::other:
        if (a.stringValue) {
            c.value = a.stringValue;
            c.stringValue = true;
        }
    }
    return c;
}

// Whether s[at] on holds n digits; at moves past them.
bool digits(std::string_view s, std::size_t& at, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i, ++at)
        if (at >= s.size() || s[at] < '0' || s[at] > '9') return false;
    return true;
}

// Whether the text is an XML Schema date or dateTime, as office:date-value must be:
// "1991-01-31", "1991-01-31T12:00:00", with a fraction of a second, "Z" or an offset, a year
// of four digits or more (its sign before it).
bool schemaDate(std::string_view s)
{
    std::size_t at = s.starts_with("-") ? 1 : 0;
    const std::size_t yearFrom = at;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9' && at - yearFrom < 12) ++at;
    if (at - yearFrom < 4) return false;
    if (s.substr(at, 1) != "-" || !digits(s, ++at, 2) || s.substr(at, 1) != "-" ||
        !digits(s, ++at, 2))
        return false;
    if (s.substr(at, 1) == "T") {
        if (!digits(s, ++at, 2) || s.substr(at, 1) != ":" || !digits(s, ++at, 2) ||
            s.substr(at, 1) != ":" || !digits(s, ++at, 2))
            return false;
        if (s.substr(at, 1) == ".") {
            const std::size_t from = ++at;
            while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
            if (at == from) return false;
        }
    }
    const std::string_view zone = s.substr(at);
    if (zone.empty() || zone == "Z") return true;
    at = 1;
    return zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && digits(zone, at, 2) &&
           zone[at] == ':' && digits(zone, ++at, 2);
}

// The cell a start and the text of its paragraphs make. A date-time keeps its date; a date
// value that is no date stays text, for the rules to refuse.
Cell cellOf(CellStart& c, std::string text)
{
    Cell cell;
    const auto set = [&](Cell::Kind kind, std::string value) {
        cell.kind = kind;
        cell.value = std::move(value);
    };
    if (c.error)
        set(Cell::error, std::move(text));
    else if (c.type == ValueType::number) {
        const Cell::Kind kind = c.value.empty() ? Cell::noValue : Cell::number;
        set(kind, std::move(c.value));
    } else if (c.type == ValueType::date)
        setIsoDate(cell, std::move(c.value));
    else if (c.type == ValueType::time || c.type == ValueType::boolean)
        set(Cell::text, std::move(c.value));
    else if (c.type != ValueType::none || !text.empty())
        set(Cell::text, c.stringValue ? std::move(c.value) : std::move(text));
    else if (c.formula)
        set(Cell::noValue, "");
    if (cell.kind == Cell::text && cell.value.empty()) cell.kind = Cell::blank;
    return cell;
}

struct OdsRead {
    XmlHandlers handlers;
    SheetRows rows;
    bool inTable = false;
    std::int64_t rowNumber = 1, rowRepeat = 1, column = 0;
    bool inCell = false;
    CellStart cell;
    int depth = 0, cellDepth = 0, paragraphDepth = 0, skipDepth = 0; // 0: not inside one
    int paragraphs = 0;
    std::string text;            // of the cell's paragraphs, where it may be what it holds
    std::int64_t textLength = 0; // of the cell's paragraphs

    void open(const XmlName& name, XmlAttributes attrs)
    {
        ++depth;
        if (skipDepth) return;
        if (inCell)
            cellPart(name, attrs);
        else if (name.is(tableNs, "table")) {
            inTable = true;
            rowNumber = 1;
            rows.table = rows.sheets->begin(valueOf(attrs, tableNs, "name"), *rows.problems);
            if (rows.sheets->twice) handlers.stop = true;
        } else if (inTable && name.is(tableNs, "table-row")) {
            rowRepeat = repeatCount(attribute(attrs, tableNs, "number-rows-repeated"));
            column = 0;
            rows.startRow(rowNumber);
        } else if (inTable &&
                   (name.is(tableNs, "table-cell") || name.is(tableNs, "covered-table-cell")))
            startCell(attrs);
    }

    // An element inside a cell: a paragraph of its text, a part of one, or anything else
    // (an annotation, a frame, a table inside it), which is not the cell's text.
    void cellPart(const XmlName& name, XmlAttributes attrs)
    {
        if (paragraphDepth) {
            paragraphPart(name, attrs);
        } else if (name.is(textNs, "p")) {
            paragraphDepth = depth;
            if (paragraphs++) addText("\n");
        } else {
            skipDepth = depth;
        }
    }

    void startCell(XmlAttributes attrs)
    {
        // In a sheet left alone only where the cell ends, and the columns it spans, are
        // followed: nothing of it is kept.
        if (rows.table) {
            cell = cellStart(attrs);
        } else {
            cell = CellStart{};
            cell.repeat = repeatCount(attribute(attrs, tableNs, "number-columns-repeated"));
        }
        // A stored value is a text of the workbook too, held to the same bound as a cell's.
        if (rows.table && static_cast<std::int64_t>(cell.value.size()) > bounds::cellText) {
            tooLong();
            return;
        }
        if (rows.table && cell.type == ValueType::date && !schemaDate(cell.value))
            rows.problems->in(
                placeOf(*rows.table, rows.row, static_cast<int>(std::min(column, bounds::columns))),
                "office:date-value " + quotedName(cell.value) +
                    " is no date of XML Schema (such as 1991-01-31 or "
                    "1991-01-31T00:00:00)");
        inCell = true;
        cellDepth = depth;
        paragraphs = 0;
        text.clear();
        textLength = 0;
    }

    void paragraphPart(const XmlName& name, XmlAttributes attrs)
    {
        if (name.is(textNs, "s"))
            addText(" ", repeatCount(attribute(attrs, textNs, "c")));
        else if (name.is(textNs, "tab"))
            addText("\t");
        else if (name.is(textNs, "line-break"))
            addText("\n");
        else if (name.is(officeNs, "annotation") || name.is(textNs, "note"))
            skipDepth = depth;
    }

    // Adds piece, times times, to the text of the cell. The text is only kept where it may
    // be what the cell holds, but it is counted against the bound in every cell.
    void addText(std::string_view piece, std::int64_t times = 1)
    {
        if (!rows.table || !inCell || handlers.stop) return;
        const std::int64_t more = static_cast<std::int64_t>(piece.size()) * times;
        if (more > bounds::cellText - textLength) {
            tooLong();
            return;
        }
        textLength += more;
        if (cell.usesText())
            for (std::int64_t k = 0; k < times; ++k) text.append(piece);
    }

    void tooLong()
    {
        rows.problems->in(
            placeOf(*rows.table, rows.row, static_cast<int>(std::min(column, bounds::columns))),
            "a cell of more than " + grouped(bounds::cellText) + " characters");
        handlers.stop = true;
    }

    void close(const XmlName& name)
    {
        if (skipDepth && depth > skipDepth) {
            --depth;
            return;
        }
        if (skipDepth == depth)
            skipDepth = 0;
        else if (paragraphDepth == depth)
            paragraphDepth = 0;
        else if (inCell && cellDepth == depth)
            endCell();
        else if (inTable && name.is(tableNs, "table-row"))
            endRow();
        else if (name.is(tableNs, "table")) {
            inTable = false;
            rows.table = nullptr;
        }
        --depth;
    }

    void endCell()
    {
        inCell = false;
        if (rows.table && !rows.add(cellOf(cell, std::move(text)), column, cell.repeat))
            handlers.stop = true;
        column = std::min(column + cell.repeat, bounds::columns + 1);
        text.clear();
    }

    void endRow()
    {
        if (!rows.endRow(rowRepeat)) handlers.stop = true;
        rowNumber = std::min(rowNumber + rowRepeat, std::int64_t{1} << 40);
    }
};

// Whether the manifest marks an entry encrypted (a workbook saved with a password); empty
// when the manifest cannot be read.
std::optional<bool> encrypted(const Archive& archive, Problems& problems)
{
    bool found = false;
    XmlHandlers h;
    h.namespaces = manifestNamespaces;
    h.open = [&](const XmlName& name, XmlAttributes) {
        if (name.is(manifestNs, "encryption-data")) found = true;
    };
    if (!parseXmlEntry(archive, "META-INF/manifest.xml", h, problems)) return {};
    return found;
}

// The sheets the body parsed by parse holds, read into sheets.
bool readContent(WorkbookSheets& sheets, Problems& problems,
                 const std::function<bool(XmlHandlers&)>& parse)
{
    OdsRead r;
    r.rows.sheets = &sheets;
    r.rows.problems = &problems;
    r.handlers.namespaces = contentNamespaces;
    // content.xml holds every sheet: as many elements as the sources' sheets would each hold.
    r.handlers.mostElements = bounds::elements * (1 + balanceYears);
    r.handlers.open = [&](const XmlName& n, XmlAttributes a) { r.open(n, a); };
    r.handlers.close = [&](const XmlName& n) { r.close(n); };
    r.handlers.text = [&](std::string_view t) {
        if (r.paragraphDepth && !r.skipDepth) r.addText(t);
    };
    return parse(r.handlers) && !r.handlers.stop;
}

} // namespace

bool readOds(const Archive& archive, WorkbookSheets& sheets, Problems& problems)
{
    const std::optional<bool> locked = hasEntry(archive, "META-INF/manifest.xml")
                                           ? encrypted(archive, problems)
                                           : std::optional<bool>(false);
    if (!locked) return false;
    if (*locked) {
        problems.in(archive.path, "an encrypted (password-protected) workbook, which is not "
                                  "read; save it without a password");
        return false;
    }
    return readContent(sheets, problems, [&](XmlHandlers& h) {
        return parseXmlEntry(archive, "content.xml", h, problems);
    });
}

bool readFlatOds(const std::string& path, WorkbookSheets& sheets, Problems& problems)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && st.st_size > bounds::fileBytes) {
        problems.in(path, "a workbook of " + std::to_string(st.st_size) + " bytes, over the " +
                              sizeText(bounds::fileBytes) + " allowed");
        return false;
    }
    return readContent(sheets, problems,
                       [&](XmlHandlers& h) { return parseXmlFile(path, h, problems); });
}

} // namespace hl::tool
