// The small parts of an XLSX workbook, each read whole before the sheets, within bounds.
#include "readers/xlsx_parts.h"

#include "readers/sheets.h"
#include "readers/xlsx_dates.h"
#include "xml/xml_stream.h"

#include <array>
#include <charconv>

namespace hl::tool {
namespace {

// One ceiling for several lists: relationships, sheets, custom number formats and cell styles.
// Entries past it are passed over without a message, so a sheet whose relationship was passed over
// is later refused as having no part.
constexpr std::size_t mostStyles = 65536;

// An attribute that is absent comes as a null pointer, which must not reach std::string; here it
// reads as empty.
std::string text(const char* s) { return s ? s : ""; }

// Handlers that tell the namespaces of the parts apart, for a part whose own names are in
// the namespace ns. A part that declares no namespace, as some writers leave it, is taken as
// written in its own.
XmlHandlers xlsxHandlers(XlsxNamespace ns)
{
    XmlHandlers h;
    h.namespaces = xlsxNamespaces();
    h.unqualified = ns;
    return h;
}

// The entry a relationship's target names, from the folder of the part it belongs to.
std::string targetEntry(const std::string& folder, std::string target)
{
    // A target from the package's root: "/xl/styles.xml" is the entry "xl/styles.xml", since entry
    // names carry no leading slash.
    if (!target.empty() && target[0] == '/') return target.substr(1);
    std::string base = folder;
    while (target.rfind("../", 0) == 0) {
        target.erase(0, 3);
        // The search starts before the folder's own closing slash: "xl/worksheets/" goes up to
        // "xl/", and "xl/" to the root, which is empty. A further "../" at the root stays there.
        const std::size_t slash = base.find_last_of('/', base.size() >= 2 ? base.size() - 2 : 0);
        base = slash == std::string::npos ? "" : base.substr(0, slash + 1);
    }
    return base + target;
}

// The leading integer of s. from_chars leaves v untouched when it finds no number or one out of
// range, so otherwise stands then as it does for null; characters after the digits are ignored.
int number(const char* s, int otherwise)
{
    int v = otherwise;
    if (s) std::from_chars(s, s + std::char_traits<char>::length(s), v);
    return v;
}

// Relationship ids of the part to the entries they name, and the entries of the types that
// end in styles and sharedStrings.
bool readRelationships(const Archive& archive, const std::string& part,
                       std::map<std::string, std::string>& targets, XlsxWorkbook& workbook,
                       Problems& problems)
{
    // The relationships of a part lie in a _rels folder beside it: for "xl/workbook.xml" the
    // folder is "xl/" and the entry read is "xl/_rels/workbook.xml.rels".
    const std::size_t slash = part.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    const std::string rels = folder + "_rels/" + part.substr(folder.size()) + ".rels";
    XmlHandlers h = xlsxHandlers(packageRelationshipNs);
    h.open = [&](const XmlName& name, XmlAttributes attrs) {
        // An external target is a place outside the package, not an entry of the zip.
        if (!name.is(packageRelationshipNs, "Relationship") ||
            text(attribute(attrs, XmlName::none, "TargetMode")) == "External")
            return;
        const std::string entry =
            targetEntry(folder, text(attribute(attrs, XmlName::none, "Target")));
        const std::string type = text(attribute(attrs, XmlName::none, "Type"));
        if (targets.size() < mostStyles)
            targets[text(attribute(attrs, XmlName::none, "Id"))] = entry;
        // Only the end of the type is compared, as the transitional and strict URIs differ before
        // it. The size test comes first because the subtraction is unsigned and would wrap for a
        // shorter type.
        if (type.size() >= 7 && type.compare(type.size() - 7, 7, "/styles") == 0)
            workbook.styles = entry;
        if (type.size() >= 14 && type.compare(type.size() - 14, 14, "/sharedStrings") == 0)
            workbook.sharedStrings = entry;
    };
    return parseXmlEntry(archive, rels, h, problems);
}

} // namespace

const std::vector<XmlNamespace>& xlsxNamespaces()
{
    // Both URIs of a namespace map to one number, so the handlers test a name once whichever form
    // the workbook is written in.
    static const std::vector<XmlNamespace> namespaces{
        {"http://schemas.openxmlformats.org/spreadsheetml/2006/main", spreadsheetNs},
        {"http://purl.oclc.org/ooxml/spreadsheetml/main", spreadsheetNs},
        {"http://schemas.openxmlformats.org/officeDocument/2006/relationships", relationshipNs},
        {"http://purl.oclc.org/ooxml/officeDocument/relationships", relationshipNs},
        {"http://schemas.openxmlformats.org/package/2006/relationships", packageRelationshipNs},
        {"http://schemas.openxmlformats.org/package/2006/content-types", contentTypeNs}};
    return namespaces;
}

// Sheets are gathered by relationship id while the part is parsed, then joined to the entries
// those ids name, keeping the workbook's order.
bool readWorkbookPart(const Archive& archive, const std::string& part, XlsxWorkbook& workbook,
                      Problems& problems)
{
    std::map<std::string, std::string> targets;
    if (!readRelationships(archive, part, targets, workbook, problems)) return false;
    std::vector<std::pair<std::string, std::string>> named; // name, relationship id
    XmlHandlers h = xlsxHandlers(spreadsheetNs);
    h.open = [&](const XmlName& name, XmlAttributes attrs) {
        if (name.is(spreadsheetNs, "workbookPr")) {
            const std::string v = text(attribute(attrs, XmlName::none, "date1904"));
            workbook.system1904 = v == "1" || v == "true";
        } else if (name.is(spreadsheetNs, "sheet") && named.size() < mostStyles) {
            // The id is looked for in the relationships' namespace first, then without a
            // namespace.
            const char* id = attribute(attrs, relationshipNs, "id");
            named.emplace_back(text(attribute(attrs, XmlName::none, "name")),
                               text(id ? id : attribute(attrs, XmlName::none, "id")));
        }
    };
    if (!parseXmlEntry(archive, part, h, problems)) return false;
    for (const auto& [name, id] : named) {
        auto it = targets.find(id);
        // This refuses the whole workbook, whatever the sheet is called: which sheets are kept is
        // decided only later, by name.
        if (it == targets.end()) {
            problems.in(archive.path + ":" + part, "sheet " + quotedName(name) + " has no part");
            return false;
        }
        workbook.sheets.push_back({name, it->second});
    }
    return true;
}

bool readDateStyles(const Archive& archive, const std::string& entry, std::vector<bool>& dateStyles,
                    Problems& problems)
{
    // Filled before it is needed, as a stylesheet puts its numFmts ahead of cellXfs; each xf is
    // looked up the moment it opens.
    std::map<int, bool> formats; // custom number formats: whether each shows a date
    // A cell's s counts the xf elements of cellXfs alone. Those of cellStyleXfs must not be added,
    // or every later index would shift.
    bool inCellXfs = false;
    XmlHandlers h = xlsxHandlers(spreadsheetNs);
    h.open = [&](const XmlName& name, XmlAttributes attrs) {
        if (name.is(spreadsheetNs, "numFmt") && formats.size() < mostStyles)
            formats[number(attribute(attrs, XmlName::none, "numFmtId"), -1)] =
                dateFormatCode(text(attribute(attrs, XmlName::none, "formatCode")));
        else if (name.is(spreadsheetNs, "cellXfs"))
            inCellXfs = true;
        else if (inCellXfs && name.is(spreadsheetNs, "xf") && dateStyles.size() < mostStyles) {
            const int id = number(attribute(attrs, XmlName::none, "numFmtId"), 0);
            auto it = formats.find(id);
            // A format code given in the file wins over the built-in meaning of the same id.
            // Position in dateStyles is the style's number, so the vector must come in empty.
            dateStyles.push_back(it != formats.end() ? it->second : builtinDateFormat(id));
        }
    };
    h.close = [&](const XmlName& name) {
        if (name.is(spreadsheetNs, "cellXfs")) inCellXfs = false;
    };
    return parseXmlEntry(archive, entry, h, problems);
}

bool readSharedStrings(const Archive& archive, const std::string& entry, SharedStrings& strings,
                       Problems& problems)
{
    int phonetic = 0;      // inside an rPh: the reading of the text, not the text
    bool inText = false;   // inside a t of the string
    bool inString = false; // inside an si
    const std::string place = archive.path + ":" + entry;
    XmlHandlers h = xlsxHandlers(spreadsheetNs);
    // A string's si and t, and room for the runs of rich text, in each of the most strings.
    h.mostElements = 4 * bounds::sharedStrings;
    h.open = [&](const XmlName& name, XmlAttributes) {
        if (name.is(spreadsheetNs, "si")) {
            inString = true;
            // size() counts the strings already closed, so the string that is refused is the first
            // one past the bound.
            if (strings.size() >= bounds::sharedStrings) {
                problems.in(place, "more than " + grouped(bounds::sharedStrings) +
                                       " shared strings, not read");
                h.stop = true;
            }
        } else if (name.is(spreadsheetNs, "rPh"))
            ++phonetic;
        else if (name.is(spreadsheetNs, "t"))
            inText = inString && !phonetic;
    };
    h.close = [&](const XmlName& name) {
        if (name.is(spreadsheetNs, "si")) {
            inString = false;
            // An offset is added even for an si without text, since cells name strings by
            // position: "ab", "" and "c" give offsets 0, 2, 2, 3. The bound on the text keeps each
            // offset well within 32 bits.
            strings.offsets.push_back(static_cast<std::uint32_t>(strings.text.size()));
        } else if (name.is(spreadsheetNs, "rPh"))
            --phonetic;
        else if (name.is(spreadsheetNs, "t"))
            inText = false;
    };
    h.text = [&](std::string_view piece) {
        if (!inText) return;
        // offsets.back() is where the string being read begins, so the difference is its length
        // with this piece: 9 bytes held, a start at 5 and a piece of 3 make 7. Text may come in
        // several pieces, hence the running sum.
        if (strings.text.size() + piece.size() - strings.offsets.back() >
            static_cast<std::size_t>(bounds::cellText)) {
            problems.in(place, "shared string " + std::to_string(strings.size()) +
                                   " of more than " + grouped(bounds::cellText) +
                                   " characters, not read");
            h.stop = true;
            return;
        }
        // Tested before the append, so the block never grows past the bound.
        if (static_cast<std::int64_t>(strings.text.size() + piece.size()) > bounds::sharedBytes) {
            problems.in(place, "more than " + sizeText(bounds::sharedBytes) +
                                   " of shared strings, not read");
            h.stop = true;
            return;
        }
        strings.text.append(piece);
    };
    return parseXmlEntry(archive, entry, h, problems);
}

} // namespace hl::tool
