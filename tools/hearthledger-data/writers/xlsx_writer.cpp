// The Office Open XML workbook of an export, the smallest package that spreadsheets open:
// the content types, the package and workbook relationships, the workbook, one style sheet
// and the worksheets, with strings inline. Numbers are written as decimal text from their
// integers; a writer that goes through a double and "%.16G" gives 999.9400000000001.
#include "writers/workbook_writer.h"

#include "readers/xlsx_dates.h"
#include "table/table.h"
#include "xml/xml_writer.h"

#include <string>

namespace hl::tool {
namespace {

// Builds the parts of an XLSX package as strings of XML, one function to a part, and hands them
// back as zip entries. The parts refer to one another by name and number: the content types and
// relationships repeat the paths sheetPart gives, the workbook repeats the relationship ids, and
// the cells give positions in the style sheet's list of formats. These links are plain text that
// nothing here checks, so a change to one side needs the same change on the other. Within a part,
// elements follow the order the format's schema fixes.
constexpr std::string_view mainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view relNs = "http://schemas.openxmlformats.org/package/2006/relationships";
// Serves twice: as the namespace of the workbook's r:id attributes, and as the stem of the
// relationship types, which add "/officeDocument", "/worksheet" or "/styles".
constexpr std::string_view docRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// A stem ending in a dot; contentTypes appends the rest for each part.
constexpr std::string_view officeType = "application/vnd.openxmlformats-officedocument.";

// The cell formats of xl/styles.xml, by index: general (the header), the date, two decimals
// (built-in format 2, "0.00") and whole numbers (built-in 1, "0").
constexpr std::string_view dateStyle = "1", amountStyle = "2", yearStyle = "3";
constexpr int dateFormat = 164; // the first number of a custom format

// The path is relative to xl/, where workbook.xml lies, so it serves as a relationship target as
// it stands; contentTypes puts "/xl/" before it and xlsxEntries "xl/". Index 0 gives
// worksheets/sheet1.xml.
std::string sheetPart(std::size_t i) { return "worksheets/sheet" + std::to_string(i + 1) + ".xml"; }

std::string contentTypes(std::size_t sheets)
{
    XmlWriter x;
    x.open("Types", {{"xmlns", "http://schemas.openxmlformats.org/package/2006/content-types"}});
    x.leaf("Default",
           {{"Extension", "rels"},
            {"ContentType", "application/vnd.openxmlformats-package.relationships+xml"}});
    // The fallback by extension; the workbook, styles and worksheets also end in .xml and need the
    // overrides below to be told apart from plain XML.
    x.leaf("Default", {{"Extension", "xml"}, {"ContentType", "application/xml"}});
    std::string type(officeType);
    x.leaf("Override", {{"PartName", "/xl/workbook.xml"},
                        {"ContentType", type + "spreadsheetml.sheet.main+xml"}});
    x.leaf("Override",
           {{"PartName", "/xl/styles.xml"}, {"ContentType", type + "spreadsheetml.styles+xml"}});
    for (std::size_t i = 0; i < sheets; ++i)
        x.leaf("Override", {{"PartName", "/xl/" + sheetPart(i)},
                            {"ContentType", type + "spreadsheetml.worksheet+xml"}});
    return x.finish();
}

std::string packageRelationships()
{
    XmlWriter x;
    x.open("Relationships", {{"xmlns", relNs}});
    x.leaf("Relationship", {{"Id", "rId1"},
                            {"Type", std::string(docRel) + "/officeDocument"},
                            {"Target", "xl/workbook.xml"}});
    return x.finish();
}

// Sheet i is the relationship rId(i+1); the style sheet comes after the sheets.
std::string workbookRelationships(std::size_t sheets)
{
    XmlWriter x;
    x.open("Relationships", {{"xmlns", relNs}});
    // Runs one past the last sheet, and that extra turn is the style sheet: two sheets give rId1
    // and rId2 to the worksheets and rId3 to styles.xml.
    for (std::size_t i = 0; i <= sheets; ++i)
        x.leaf("Relationship",
               {{"Id", "rId" + std::to_string(i + 1)},
                {"Type", std::string(docRel) + (i < sheets ? "/worksheet" : "/styles")},
                {"Target", i < sheets ? sheetPart(i) : "styles.xml"}});
    return x.finish();
}

std::string workbook(const std::vector<Sheet>& sheets)
{
    XmlWriter x;
    x.open("workbook", {{"xmlns", mainNs}, {"xmlns:r", docRel}});
    // The one window the sheets' views belong to (their workbookViewId 0).
    x.open("bookViews");
    x.leaf("workbookView");
    x.close();
    x.open("sheets");
    // The r:id must equal the one workbookRelationships gives the same index, or the name would
    // open another sheet's cells.
    for (std::size_t i = 0; i < sheets.size(); ++i)
        x.leaf("sheet", {{"name", sheets[i].name},
                         {"sheetId", std::to_string(i + 1)},
                         {"r:id", "rId" + std::to_string(i + 1)}});
    return x.finish();
}

std::string styles()
{
    XmlWriter x;
    x.open("styleSheet", {{"xmlns", mainNs}});
    x.open("numFmts", {{"count", "1"}});
    // The C++ escapes leave yyyy\-mm\-dd, where each backslash makes the hyphen a literal
    // character.
    x.leaf("numFmt", {{"numFmtId", std::to_string(dateFormat)}, {"formatCode", "yyyy\\-mm\\-dd"}});
    x.close();
    x.open("fonts", {{"count", "1"}});
    x.open("font");
    x.leaf("sz", {{"val", "11"}});
    x.leaf("name", {{"val", "Calibri"}});
    x.close();
    x.close();
    x.open("fills", {{"count", "2"}});
    // Spreadsheets reserve the first two fills for these patterns, so both are written though the
    // formats below use only fill 0.
    for (std::string_view pattern : {"none", "gray125"}) {
        x.open("fill");
        x.leaf("patternFill", {{"patternType", pattern}});
        x.close();
    }
    x.close();
    x.open("borders", {{"count", "1"}});
    x.open("border");
    for (std::string_view side : {"left", "right", "top", "bottom", "diagonal"}) x.leaf(side);
    x.close();
    x.close();
    x.open("cellStyleXfs", {{"count", "1"}});
    x.leaf("xf", {{"numFmtId", "0"}, {"fontId", "0"}, {"fillId", "0"}, {"borderId", "0"}});
    x.close();
    x.open("cellXfs", {{"count", "4"}});
    // The order here is what dateStyle, amountStyle and yearStyle index: 0 general, 1 the date, 2
    // two decimals, 3 whole numbers. A format put in between shifts those after it, and the count
    // above must follow.
    for (int format : {0, dateFormat, 2, 1})
        x.leaf("xf", {{"numFmtId", std::to_string(format)},
                      {"fontId", "0"},
                      {"fillId", "0"},
                      {"borderId", "0"},
                      {"xfId", "0"},
                      {"applyNumberFormat", format ? "1" : "0"}});
    x.close();
    x.open("cellStyles", {{"count", "1"}});
    x.leaf("cellStyle", {{"name", "Normal"}, {"xfId", "0"}, {"builtinId", "0"}});
    return x.finish();
}

// The widths, in characters of the default font's digits, with a margin of two.
void columns(XmlWriter& x, const Sheet& sheet)
{
    x.open("cols");
    std::vector<int> chars = columnChars(sheet);
    for (std::size_t c = 0; c < chars.size(); ++c) {
        std::string n = std::to_string(c + 1);
        // A col element covers a range of columns counted from 1; min and max are equal so that
        // each column has its own width. Ten characters give a width of 12.
        x.leaf("col", {{"min", n},
                       {"max", n},
                       {"width", std::to_string(chars[c] + 2)},
                       {"customWidth", "1"}});
    }
    x.close();
}

void inlineText(XmlWriter& x, const std::string& place, std::string_view text)
{
    x.open("c", {{"r", place}, {"t", "inlineStr"}});
    x.open("is");
    x.textElement("t", text);
    x.close();
    x.close();
}

void cell(XmlWriter& x, const std::string& place, const Figure& f, int row)
{
    // Leaving a blank cell out moves nothing, since each cell written carries its own reference.
    if (f.kind == Figure::blank) return;
    if (f.kind == Figure::text) {
        inlineText(x, place, f.words);
        return;
    }
    std::string_view style = f.kind == Figure::date   ? dateStyle
                             : f.kind == Figure::year ? yearStyle
                                                      : amountStyle;
    x.open("c", {{"r", place}, {"s", style}});
    // The formula comes before its value, as the schema orders them; the stored value lets a
    // reader that does not calculate still find the total.
    if (!f.sumOf.empty()) x.textElement("f", xlsxFormula(f, row));
    // A date is stored as its serial day number, and the cell's style alone makes it show as a
    // date; the shown text would not be a number.
    x.textElement("v", f.kind == Figure::date ? std::to_string(serialOfDate(f.day)) : shownText(f));
    x.close();
}

// A row of words, its empty ones left out.
void textRow(XmlWriter& x, int row, const std::vector<std::string>& words)
{
    const std::string number = std::to_string(row);
    x.open("row", {{"r", number}});
    // The column letter comes from the word's index, so the words after an empty one keep their
    // places.
    for (std::size_t c = 0; c < words.size(); ++c)
        if (!words[c].empty()) inlineText(x, columnName(static_cast<int>(c)) + number, words[c]);
    x.close();
}

std::string worksheet(const Sheet& sheet)
{
    XmlWriter x;
    x.open("worksheet", {{"xmlns", mainNs}});
    // The header row and the first column frozen: they stay in sight when the sheet scrolls.
    const int above = headerRows(sheet);
    // The first cell that scrolls: column names count from 0, so 1 is the second column. With two
    // header rows the corner is B3.
    const std::string corner = columnName(1) + std::to_string(above + 1);
    x.open("sheetViews");
    x.open("sheetView", {{"workbookViewId", "0"}});
    x.leaf("pane", {{"xSplit", "1"},
                    {"ySplit", std::to_string(above)},
                    {"topLeftCell", corner},
                    {"activePane", "bottomRight"},
                    {"state", "frozen"}});
    x.leaf("selection", {{"pane", "bottomRight"}, {"activeCell", corner}, {"sqref", corner}});
    x.close();
    x.close();
    columns(x, sheet);
    x.open("sheetData");
    if (!sheet.above.empty()) textRow(x, 1, sheet.above);
    // The header takes the last of the frozen rows, so headerRows must count the row of names
    // above when there is one, or both would get the same number.
    textRow(x, above, sheet.header);
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        // Rows count from 1 in the file: with two header rows, the first row of figures (r = 0) is
        // row 3. The formulas get this same number.
        const int row = above + 1 + static_cast<int>(r);
        std::string number = std::to_string(row);
        x.open("row", {{"r", number}});
        for (std::size_t c = 0; c < sheet.rows[r].size(); ++c)
            cell(x, columnName(static_cast<int>(c)) + number, sheet.rows[r][c], row);
        x.close();
    }
    return x.finish();
}

} // namespace

std::vector<ZipEntry> xlsxEntries(const std::vector<Sheet>& sheets)
{
    std::vector<ZipEntry> entries{
        {"[Content_Types].xml", contentTypes(sheets.size())},
        {"_rels/.rels", packageRelationships()},
        {"xl/workbook.xml", workbook(sheets)},
        {"xl/_rels/workbook.xml.rels", workbookRelationships(sheets.size())},
        {"xl/styles.xml", styles()}};
    // The same count and indexes went into the content types, workbook and relationships above, so
    // each worksheet they name gets its entry here.
    for (std::size_t i = 0; i < sheets.size(); ++i)
        entries.push_back({"xl/" + sheetPart(i), worksheet(sheets[i])});
    return entries;
}

} // namespace hl::tool
