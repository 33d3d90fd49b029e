// The OpenDocument spreadsheet of an export. The data styles (dates as year-month-day, two
// decimals, whole years) and the column widths are automatic styles of content.xml, as
// LibreOffice writes them; the frozen header and first column are view settings.
#include "writers/workbook_writer.h"

#include "xml/xml_writer.h"

#include "data/workbook_kind.h"

#include <array>
#include <map>

namespace hl::tool {
namespace {

constexpr std::string_view mimeType = hl::odsType; // what the workbook rule looks for
constexpr std::string_view odfVersion = "1.2";

// The root element of content.xml, styles.xml or meta.xml, with the namespaces they use.
void openDocument(XmlWriter& x, std::string_view root)
{
    x.open(root, {{"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
                  {"xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
                  {"xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
                  {"xmlns:table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
                  {"xmlns:number", "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"},
                  {"xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
                  {"xmlns:meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
                  {"office:version", odfVersion}});
}

// The cell style of each kind of figure, and the data style it shows the value with.
constexpr std::string_view dateCell = "ce1", amountCell = "ce2", yearCell = "ce3";

void dataStyles(XmlWriter& x)
{
    x.open("number:date-style", {{"style:name", "N1"}});
    x.leaf("number:year", {{"number:style", "long"}});
    x.textElement("number:text", "-");
    x.leaf("number:month", {{"number:style", "long"}});
    x.textElement("number:text", "-");
    x.leaf("number:day", {{"number:style", "long"}});
    x.close();
    x.open("number:number-style", {{"style:name", "N2"}});
    x.leaf("number:number", {{"number:decimal-places", "2"}, {"number:min-integer-digits", "1"}});
    x.close();
    x.open("number:number-style", {{"style:name", "N3"}});
    x.leaf("number:number", {{"number:decimal-places", "0"}, {"number:min-integer-digits", "1"}});
    x.close();
    constexpr std::array<std::pair<std::string_view, std::string_view>, 3> cellData{
        {{dateCell, "N1"}, {amountCell, "N2"}, {yearCell, "N3"}}};
    for (auto [cell, data] : cellData)
        x.leaf("style:style", {{"style:name", cell},
                               {"style:family", "table-cell"},
                               {"style:parent-style-name", "Default"},
                               {"style:data-style-name", data}});
}

// A column shows its longest text in the default font (10 pt, digits about 0.2 cm wide)
// with a margin.
std::string columnWidth(int chars) { return std::to_string(3 + 2 * chars) + "mm"; }

// The column styles, one per width any sheet needs (the columnChars of each sheet): width to
// style name.
std::map<int, std::string> columnStyles(XmlWriter& x, const std::vector<std::vector<int>>& widths)
{
    std::map<int, std::string> styles;
    for (const std::vector<int>& sheetWidths : widths)
        for (int chars : sheetWidths) styles.emplace(chars, "");
    int n = 0;
    for (auto& [chars, name] : styles) {
        name = "co" + std::to_string(++n);
        x.open("style:style", {{"style:name", name}, {"style:family", "table-column"}});
        x.leaf("style:table-column-properties",
               {{"fo:break-before", "auto"}, {"style:column-width", columnWidth(chars)}});
        x.close();
    }
    return styles;
}

void cell(XmlWriter& x, const Figure& f, int row)
{
    std::string shown = shownText(f);
    switch (f.kind) {
    case Figure::blank:
        x.leaf("table:table-cell");
        return;
    case Figure::text:
        x.open("table:table-cell", {{"office:value-type", "string"}});
        break;
    case Figure::date:
        x.open("table:table-cell", {{"table:style-name", dateCell},
                                    {"office:value-type", "date"},
                                    {"office:date-value", shown}});
        break;
    case Figure::amount:
        if (!f.sumOf.empty()) {
            x.open("table:table-cell", {{"table:style-name", amountCell},
                                        {"table:formula", odsFormula(f, row)},
                                        {"office:value-type", "float"},
                                        {"office:value", shown}});
            break;
        }
        [[fallthrough]];
    case Figure::year:
        x.open("table:table-cell",
               {{"table:style-name", f.kind == Figure::year ? yearCell : amountCell},
                {"office:value-type", "float"},
                {"office:value", shown}});
        break;
    }
    x.textElement("text:p", shown);
    x.close();
}

// A row of words, an empty one a blank cell.
void textRow(XmlWriter& x, const std::vector<std::string>& words)
{
    x.open("table:table-row");
    for (const std::string& w : words) {
        if (w.empty()) {
            x.leaf("table:table-cell");
            continue;
        }
        x.open("table:table-cell", {{"office:value-type", "string"}});
        x.textElement("text:p", w);
        x.close();
    }
    x.close();
}

void table(XmlWriter& x, const Sheet& sheet, const std::vector<int>& widths,
           const std::map<int, std::string>& columnStyle)
{
    x.open("table:table", {{"table:name", sheet.name}});
    for (int chars : widths)
        x.leaf("table:table-column", {{"table:style-name", columnStyle.at(chars)}});
    if (!sheet.above.empty()) textRow(x, sheet.above);
    textRow(x, sheet.header);
    int number = headerRows(sheet);
    for (const std::vector<Figure>& row : sheet.rows) {
        x.open("table:table-row");
        ++number;
        for (const Figure& f : row) cell(x, f, number);
        x.close();
    }
    x.close();
}

std::string content(const std::vector<Sheet>& sheets)
{
    bool formulas = false;
    for (const Sheet& sheet : sheets)
        for (const std::vector<Figure>& row : sheet.rows)
            for (const Figure& f : row) formulas = formulas || !f.sumOf.empty();
    XmlWriter x;
    openDocument(x, "office:document-content");
    x.open("office:automatic-styles");
    dataStyles(x);
    std::vector<std::vector<int>> widths;
    widths.reserve(sheets.size());
    for (const Sheet& sheet : sheets) widths.push_back(columnChars(sheet));
    std::map<int, std::string> columnStyle = columnStyles(x, widths);
    x.close();
    x.open("office:body");
    // The prefix of the formulas' syntax ("of:=SUM(...)"), declared where formulas are:
    // without it LibreOffice reads them in its own old syntax, and finds no such names.
    if (formulas)
        x.open("office:spreadsheet",
               {{"xmlns:of", "urn:oasis:names:tc:opendocument:xmlns:of:1.2"}});
    else
        x.open("office:spreadsheet");
    for (std::size_t i = 0; i < sheets.size(); ++i) table(x, sheets[i], widths[i], columnStyle);
    return x.finish();
}

// The named cell style "Default" that the cell styles derive from.
std::string styles()
{
    XmlWriter x;
    openDocument(x, "office:document-styles");
    x.open("office:styles");
    x.leaf("style:style", {{"style:name", "Default"}, {"style:family", "table-cell"}});
    return x.finish();
}

void configItem(XmlWriter& x, std::string_view name, std::string_view type, std::string_view value)
{
    x.textElement("config:config-item", value, {{"config:name", name}, {"config:type", type}});
}

// The view of each sheet, as LibreOffice keeps it: split after the header row and the first
// column, both splits frozen (mode 2), the cursor and the active part below and right of
// them, so that the header and the first column stay in sight when the sheet scrolls.
std::string settings(const std::vector<Sheet>& sheets)
{
    XmlWriter x;
    x.open("office:document-settings",
           {{"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
            {"xmlns:config", "urn:oasis:names:tc:opendocument:xmlns:config:1.0"},
            // The set's name, ooo:view-settings, is a qualified name: without its prefix
            // declared LibreOffice passes the views over.
            {"xmlns:ooo", "http://openoffice.org/2004/office"},
            {"office:version", odfVersion}});
    x.open("office:settings");
    x.open("config:config-item-set", {{"config:name", "ooo:view-settings"}});
    x.open("config:config-item-map-indexed", {{"config:name", "Views"}});
    x.open("config:config-item-map-entry");
    configItem(x, "ViewId", "string", "view1");
    x.open("config:config-item-map-named", {{"config:name", "Tables"}});
    for (const Sheet& sheet : sheets) {
        const std::string rows = std::to_string(headerRows(sheet));
        x.open("config:config-item-map-entry", {{"config:name", sheet.name}});
        configItem(x, "CursorPositionX", "int", "1");
        configItem(x, "CursorPositionY", "int", rows);
        configItem(x, "HorizontalSplitMode", "short", "2");
        configItem(x, "VerticalSplitMode", "short", "2");
        configItem(x, "HorizontalSplitPosition", "int", "1");
        configItem(x, "VerticalSplitPosition", "int", rows);
        configItem(x, "ActiveSplitRange", "short", "3");
        configItem(x, "PositionLeft", "int", "0");
        configItem(x, "PositionRight", "int", "1");
        configItem(x, "PositionTop", "int", "0");
        configItem(x, "PositionBottom", "int", rows);
        x.close();
    }
    x.close();
    if (!sheets.empty()) configItem(x, "ActiveTable", "string", sheets[0].name);
    return x.finish();
}

std::string meta()
{
    XmlWriter x;
    openDocument(x, "office:document-meta");
    x.open("office:meta");
    x.textElement("meta:generator", "hearthledger-data " HL_VERSION);
    return x.finish();
}

// Every entry but the mimetype, and the manifest itself, with its media type.
std::string manifest(const std::vector<ZipEntry>& entries)
{
    XmlWriter x;
    x.open("manifest:manifest",
           {{"xmlns:manifest", "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"},
            {"manifest:version", odfVersion}});
    x.leaf("manifest:file-entry", {{"manifest:full-path", "/"},
                                   {"manifest:version", odfVersion},
                                   {"manifest:media-type", mimeType}});
    for (const ZipEntry& e : entries)
        if (e.name != "mimetype")
            x.leaf("manifest:file-entry",
                   {{"manifest:full-path", e.name}, {"manifest:media-type", "text/xml"}});
    return x.finish();
}

} // namespace

std::vector<ZipEntry> odsEntries(const std::vector<Sheet>& sheets)
{
    std::vector<ZipEntry> entries{{"mimetype", std::string(mimeType), true},
                                  {"content.xml", content(sheets)},
                                  {"styles.xml", styles()},
                                  {"meta.xml", meta()},
                                  {"settings.xml", settings(sheets)}};
    entries.push_back({"META-INF/manifest.xml", manifest(entries)});
    return entries;
}

} // namespace hl::tool
