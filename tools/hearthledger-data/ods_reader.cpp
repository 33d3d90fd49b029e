// content.xml streamed: each table:table is a sheet, each table:table-row a row (repeated by
// table:number-rows-repeated), each table:table-cell or covered cell a cell (repeated by
// table:number-columns-repeated). A cell is taken by its stored value type; the text of
// its paragraphs is only read for string cells, and for the text of an error.
#include "ods_reader.h"

#include "workbook_bounds.h"
#include "xml_stream.h"

namespace hl::tool {
namespace {

#define HL_ODS_NS(prefix, uri) constexpr std::string_view prefix = uri "|"
HL_ODS_NS(officeNs, "urn:oasis:names:tc:opendocument:xmlns:office:1.0");
HL_ODS_NS(tableNs, "urn:oasis:names:tc:opendocument:xmlns:table:1.0");
HL_ODS_NS(textNs, "urn:oasis:names:tc:opendocument:xmlns:text:1.0");
HL_ODS_NS(calcextNs, "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");
HL_ODS_NS(manifestNs, "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
#undef HL_ODS_NS

bool is(std::string_view name, std::string_view ns, std::string_view local)
{
    return name.size() == ns.size() + local.size() && name.substr(0, ns.size()) == ns &&
           name.substr(ns.size()) == local;
}

const char* attr(const char** attrs, std::string_view ns, std::string_view local)
{
    for (; attrs && attrs[0]; attrs += 2)
        if (is(attrs[0], ns, local)) return attrs[1];
    return nullptr;
}

std::string valueOf(const char** attrs, std::string_view ns, std::string_view local)
{
    const char* v = attr(attrs, ns, local);
    return v ? v : "";
}

// What a cell's attributes say, kept until its end, when its paragraphs have been read.
struct CellStart {
    std::string type;     // office:value-type
    std::string calcType; // calcext:value-type, which alone marks an error
    std::string value;    // the stored value of its type
    bool formula = false;
    bool stringValue = false; // office:string-value given, which is then the text
    std::int64_t repeat = 1;
};

CellStart cellStart(const char** attrs)
{
    CellStart c;
    c.type = valueOf(attrs, officeNs, "value-type");
    c.calcType = valueOf(attrs, calcextNs, "value-type");
    c.formula = attr(attrs, tableNs, "formula") != nullptr;
    c.repeat = repeatCount(attr(attrs, tableNs, "number-columns-repeated"));
    if (c.type == "float" || c.type == "currency" || c.type == "percentage")
        c.value = valueOf(attrs, officeNs, "value");
    else if (c.type == "date")
        c.value = valueOf(attrs, officeNs, "date-value");
    else if (c.type == "time")
        c.value = valueOf(attrs, officeNs, "time-value");
    else if (c.type == "boolean")
        c.value = valueOf(attrs, officeNs, "boolean-value") == "true" ? "TRUE" : "FALSE";
    else if (const char* s = attr(attrs, officeNs, "string-value")) {
        c.value = s;
        c.stringValue = true;
    }
    return c;
}

// The cell a start and the text of its paragraphs make. A date-time keeps its date; a date
// value that is no date stays text, for the rules to refuse.
Cell cellOf(const CellStart& c, std::string text)
{
    Cell cell;
    const auto set = [&](Cell::Kind kind, std::string value) {
        cell.kind = kind;
        cell.value = std::move(value);
    };
    if (c.calcType == "error")
        set(Cell::error, std::move(text));
    else if (c.type == "float" || c.type == "currency" || c.type == "percentage")
        set(c.value.empty() ? Cell::noValue : Cell::number, c.value);
    else if (c.type == "date") {
        std::optional<Date> d = parseIso(std::string_view(c.value).substr(0, 10));
        set(d && exists(*d) ? Cell::date : Cell::text, c.value);
        if (d) cell.day = *d;
    } else if (c.type == "time" || c.type == "boolean")
        set(Cell::text, c.value);
    else if (!c.type.empty() || !text.empty())
        set(Cell::text, c.stringValue ? c.value : std::move(text));
    else if (c.formula)
        set(Cell::noValue, "");
    if (cell.kind == Cell::text && cell.value.empty()) cell.kind = Cell::blank;
    return cell;
}

struct OdsRead {
    WorkbookSheets* sheets;
    Problems* problems;
    XmlHandlers handlers;
    SheetRows rows;
    bool inTable = false;
    std::int64_t rowNumber = 1, rowRepeat = 1, column = 0;
    bool inCell = false;
    CellStart cell;
    int depth = 0, cellDepth = 0, paragraphDepth = 0, skipDepth = 0; // 0: not inside one
    int paragraphs = 0;
    std::string text;

    void open(std::string_view name, const char** attrs)
    {
        ++depth;
        if (skipDepth) return;
        if (inCell)
            cellPart(name, attrs);
        else if (is(name, tableNs, "table")) {
            inTable = true;
            rowNumber = 1;
            rows.table = sheets->begin(valueOf(attrs, tableNs, "name"), *problems);
        } else if (inTable && is(name, tableNs, "table-row")) {
            rowRepeat = repeatCount(attr(attrs, tableNs, "number-rows-repeated"));
            column = 0;
            rows.startRow(rowNumber);
        } else if (inTable &&
                   (is(name, tableNs, "table-cell") || is(name, tableNs, "covered-table-cell")))
            startCell(attrs);
    }

    // An element inside a cell: a paragraph of its text, a part of one, or anything else
    // (an annotation, a frame, a table inside it), which is not the cell's text.
    void cellPart(std::string_view name, const char** attrs)
    {
        if (paragraphDepth) {
            paragraphPart(name, attrs);
        } else if (is(name, textNs, "p")) {
            paragraphDepth = depth;
            if (paragraphs++) addText("\n");
        } else {
            skipDepth = depth;
        }
    }

    void startCell(const char** attrs)
    {
        cell = cellStart(attrs);
        inCell = true;
        cellDepth = depth;
        paragraphs = 0;
        text.clear();
    }

    void paragraphPart(std::string_view name, const char** attrs)
    {
        if (is(name, textNs, "s"))
            addText(std::string(static_cast<std::size_t>(std::min<std::int64_t>(
                                    repeatCount(attr(attrs, textNs, "c")), bounds::cellText + 1)),
                                ' '));
        else if (is(name, textNs, "tab"))
            addText("\t");
        else if (is(name, textNs, "line-break"))
            addText("\n");
        else if (is(name, officeNs, "annotation") || is(name, textNs, "note"))
            skipDepth = depth;
    }

    void addText(std::string_view piece)
    {
        if (!rows.table || !inCell || handlers.stop) return;
        if (static_cast<std::int64_t>(text.size() + piece.size()) > bounds::cellText) {
            problems->in(
                placeOf(*rows.table, rows.row, static_cast<int>(std::min(column, bounds::columns))),
                "a cell of more than 32,767 characters");
            handlers.stop = true;
            return;
        }
        text.append(piece);
    }

    void close(std::string_view name)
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
        else if (inTable && is(name, tableNs, "table-row"))
            endRow();
        else if (is(name, tableNs, "table")) {
            inTable = false;
            rows.table = nullptr;
        }
        --depth;
    }

    void endCell()
    {
        inCell = false;
        if (!rows.add(cellOf(cell, std::move(text)), column, cell.repeat)) handlers.stop = true;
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
    h.open = [&](std::string_view name, const char**) {
        if (is(name, manifestNs, "encryption-data")) found = true;
    };
    if (!parseXmlEntry(archive, "META-INF/manifest.xml", h, problems)) return {};
    return found;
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
    OdsRead r;
    r.sheets = &sheets;
    r.problems = &problems;
    r.rows.sheets = &sheets;
    r.rows.problems = &problems;
    r.handlers.open = [&](std::string_view n, const char** a) { r.open(n, a); };
    r.handlers.close = [&](std::string_view n) { r.close(n); };
    r.handlers.text = [&](std::string_view t) {
        if (r.paragraphDepth && !r.skipDepth) r.addText(t);
    };
    return parseXmlEntry(archive, "content.xml", r.handlers, problems) && !r.handlers.stop;
}

} // namespace hl::tool
