// export to a workbook: the ODS is a valid OpenDocument package and the XLSX a valid Office
// Open XML one, both holding the folder's figures as typed cells with ISO dates and two
// decimals; the file is written whole or not at all. Parts are read with libzip and Expat.
#include "tool.h"
#include "workbook_parts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <span>
#include <zip.h>

namespace tooltest {
namespace {
namespace fs = std::filesystem;

constexpr std::int32_t lowest = -2147483647 - 1;

// A short series, a consumption series and the first 60 days of 1992 (to 29 February):
// the ends of the 32-bit range, negative amounts under one unit, a column ending early.
void smallHousehold(const std::string& dir)
{
    makeFolder(dir);
    writeFile(dir + "/inc_me.dat", bigEndian({100, -2007, 2147483647}));
    writeFile(dir + "/elekwh.dat", bigEndian({-1, 300050}));
    std::vector<std::int32_t> days{31134, 142000};
    for (int d = 1; d < 59; ++d) days.insert(days.end(), {d, -d});
    days.insert(days.end(), {-2007, lowest});
    writeFile(dir + "/sav1992.dat", bigEndian(days));
}

std::string exported(const ScratchFolder& s, const std::string& name)
{
    smallHousehold(s.path("data"));
    Outcome r = runTool({"export", s.path("data"), s.path(name)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, s.path(name) + ": 2 sheets written\n");
    return s.path(name);
}

Element part(const std::vector<ZipPart>& parts, const std::string& name)
{
    std::optional<std::string> bytes = partBytes(parts, name);
    EXPECT_TRUE(bytes) << name << " is missing";
    std::string why;
    std::optional<Element> root = parseXml(bytes.value_or(""), &why);
    EXPECT_TRUE(root) << name << ": " << why;
    return root.value_or(Element{});
}

// ---- OpenDocument ----------------------------------------------------------------------

const std::string odsType = "application/vnd.oasis.opendocument.spreadsheet";

TEST(OdsExport, MimetypeIsTheFirstEntryStoredWithoutExtraField)
{
    ScratchFolder s;
    std::string file = exported(s, "household.ods");
    std::vector<ZipPart> parts = zipParts(file);
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(parts[0].name, "mimetype");
    EXPECT_EQ(parts[0].method, ZIP_CM_STORE);
    EXPECT_EQ(parts[0].bytes, odsType);
    // What a reader that knows no zip looks for: the name at 30 and the type right after it,
    // the header's name length 8 and extra field length 0.
    std::string raw = readFile(file);
    ASSERT_GT(raw.size(), 30u + 8 + odsType.size());
    EXPECT_EQ(raw.substr(0, 4), "PK\x03\x04");
    EXPECT_EQ(raw.substr(26, 4), std::string("\x08\x00\x00\x00", 4));
    EXPECT_EQ(raw.substr(30, 8 + odsType.size()), "mimetype" + odsType);
}

TEST(OdsExport, ManifestListsEveryOtherEntry)
{
    ScratchFolder s;
    std::vector<ZipPart> parts = zipParts(exported(s, "household.ods"));
    std::set<std::string> names;
    for (const ZipPart& p : parts) names.insert(p.name);
    EXPECT_EQ(names, (std::set<std::string>{"mimetype", "content.xml", "styles.xml", "meta.xml",
                                            "META-INF/manifest.xml"}));
    Element manifest = part(parts, "META-INF/manifest.xml");
    std::set<std::string> listed;
    for (const Element* e : manifest.all("manifest:file-entry")) {
        listed.insert((*e)["manifest:full-path"]);
        if ((*e)["manifest:full-path"] == "/")
            EXPECT_EQ((*e)["manifest:media-type"], odsType);
        else
            EXPECT_EQ((*e)["manifest:media-type"], "text/xml") << (*e)["manifest:full-path"];
    }
    EXPECT_EQ(listed, (std::set<std::string>{"/", "content.xml", "styles.xml", "meta.xml"}));
    for (const char* name : {"content.xml", "styles.xml", "meta.xml"})
        EXPECT_EQ(part(parts, name).name.substr(0, 16), "office:document-") << name;
}

// The cells of one row of an ODS table, repeated cells counted out.
std::vector<const Element*> odsCells(const Element& row)
{
    std::vector<const Element*> cells;
    for (const Element& c : row.children)
        if (c.name == "table:table-cell")
            for (int n = std::max(1, std::atoi(c["table:number-columns-repeated"].c_str())); n > 0;
                 --n)
                cells.push_back(&c);
    return cells;
}

struct OdsCell {
    int row, column;    // counted from 0, the header row 0
    std::string type;   // office:value-type, "" for a blank cell
    std::string value;  // office:value or office:date-value
    std::string format; // "date", "0.00" or "0": what its data style shows
};

// The data style of a cell, said as the format it shows: "date" for year-month-day each
// with two or four digits joined by '-', "0.00" or "0" for a number style of 2 or 0
// decimals without grouping, "?" for anything else.
std::string shownFormat(const Element& content, const std::string& cellStyle)
{
    std::string data;
    for (const Element* s : content.all("style:style"))
        if ((*s)["style:name"] == cellStyle) data = (*s)["style:data-style-name"];
    for (const Element* d : content.all("number:date-style")) {
        if ((*d)["style:name"] != data) continue;
        std::string seen;
        for (const Element& part : d->children)
            seen += part.name == "number:text" ? part.text : part.name + "/" + part["number:style"];
        return seen == "number:year/long-number:month/long-number:day/long" ? "date" : "?";
    }
    for (const Element* n : content.all("number:number-style")) {
        if ((*n)["style:name"] != data) continue;
        std::vector<const Element*> number = n->kids("number:number");
        if (number.size() != 1 || (*number[0])["number:grouping"] == "true") return "?";
        std::string places = (*number[0])["number:decimal-places"];
        return places == "2" ? "0.00" : places == "0" ? "0" : "?";
    }
    return "?";
}

TEST(OdsExport, CellsAreTypedWithTheirExactValuesAndFormats)
{
    ScratchFolder s;
    Element content = part(zipParts(exported(s, "household.ods")), "content.xml");
    std::vector<const Element*> tables = content.all("table:table");
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ((*tables[0])["table:name"], "series");
    EXPECT_EQ((*tables[1])["table:name"], "balances-1992");
    std::vector<const Element*> series = tables[0]->kids("table:table-row");
    std::vector<const Element*> balances = tables[1]->kids("table:table-row");
    ASSERT_EQ(series.size(), 36u) << "the header and 1966 to 2000";
    ASSERT_EQ(balances.size(), 61u) << "the header and 1 January to 29 February";

    const std::vector<std::string> headers[] = {{"year", "inc_me", "elekwh"},
                                                {"date", "husband", "wife"}};
    for (int t = 0; t < 2; ++t) {
        std::vector<const Element*> header = odsCells(*tables[t]->kids("table:table-row")[0]);
        ASSERT_EQ(header.size(), 3u);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ((*header[c])["office:value-type"], "string");
            EXPECT_EQ(header[c]->allText(), headers[t][c]);
        }
    }
    const OdsCell seriesCells[] = {
        {1, 0, "float", "1966", "0"},
        {1, 1, "float", "1.00", "0.00"},
        {1, 2, "float", "-0.01", "0.00"},
        {2, 1, "float", "-20.07", "0.00"},
        {2, 2, "float", "3000.50", "0.00"},
        {3, 1, "float", "21474836.47", "0.00"},
        {3, 2, "", "", ""},
        {35, 0, "float", "2000", "0"},
        {35, 1, "", "", ""},
    };
    const OdsCell balanceCells[] = {
        {1, 0, "date", "1992-01-01", "date"}, {1, 1, "float", "311.34", "0.00"},
        {1, 2, "float", "1420.00", "0.00"},   {2, 1, "float", "0.01", "0.00"},
        {2, 2, "float", "-0.01", "0.00"},     {60, 0, "date", "1992-02-29", "date"},
        {60, 1, "float", "-20.07", "0.00"},   {60, 2, "float", "-21474836.48", "0.00"},
    };
    for (const auto& [rows, cells] : {std::pair{&series, std::span<const OdsCell>(seriesCells)},
                                      std::pair{&balances, std::span<const OdsCell>(balanceCells)}})
        for (const OdsCell& want : cells) {
            std::vector<const Element*> row = odsCells(*(*rows)[want.row]);
            std::string where = std::to_string(want.row) + "," + std::to_string(want.column);
            if (want.type.empty()) {
                if (want.column < static_cast<int>(row.size())) {
                    EXPECT_EQ(row[want.column]->attributes.size(), 0u) << where << " is blank";
                }
                continue;
            }
            ASSERT_LT(want.column, static_cast<int>(row.size())) << where;
            const Element& cell = *row[want.column];
            EXPECT_EQ(cell["office:value-type"], want.type) << where;
            EXPECT_EQ(cell[want.type == "date" ? "office:date-value" : "office:value"], want.value)
                << where;
            EXPECT_EQ(cell.allText(), want.value) << where << ": the text shown";
            EXPECT_EQ(shownFormat(content, cell["table:style-name"]), want.format) << where;
        }
}

// Liberation Sans, the default font at 10 pt, has digits 0.556 em wide: 1.96 mm each.
constexpr double digitMm = 1.96;

double millimetres(const std::string& width)
{
    double v = std::atof(width.c_str());
    if (width.ends_with("cm")) return v * 10;
    if (width.ends_with("in")) return v * 25.4;
    if (width.ends_with("pt")) return v * 25.4 / 72;
    return width.ends_with("mm") ? v : 0;
}

TEST(OdsExport, ColumnsAreWideEnoughForTheirLongestFigure)
{
    ScratchFolder s;
    Element content = part(zipParts(exported(s, "household.ods")), "content.xml");
    // The longest texts: "year"/"2000", "21474836.47", "3000.50"; "1992-01-01", "husband",
    // "-21474836.48".
    const std::vector<int> chars[] = {{4, 11, 7}, {10, 7, 12}};
    std::vector<const Element*> tables = content.all("table:table");
    ASSERT_EQ(tables.size(), 2u);
    for (int t = 0; t < 2; ++t) {
        std::vector<double> widths;
        for (const Element* col : tables[t]->kids("table:table-column"))
            for (const Element* st : content.all("style:style"))
                if ((*st)["style:name"] == (*col)["table:style-name"])
                    for (const Element* p : st->kids("style:table-column-properties"))
                        widths.push_back(millimetres((*p)["style:column-width"]));
        ASSERT_EQ(widths.size(), 3u) << "a column element with a width for each column";
        for (int c = 0; c < 3; ++c)
            EXPECT_GE(widths[c], chars[t][c] * digitMm + 1) << "table " << t << ", column " << c;
    }
}

// ---- Office Open XML -------------------------------------------------------------------

struct XlsxCell {
    std::string place;  // "B12"
    std::string value;  // <v>, or the inline string
    std::string format; // the format code of its style: "yyyy-mm-dd", "0.00", "0", "" (general)
};

// The format code of cell format s: a built-in one (0 General, 1 "0", 2 "0.00") or a custom
// one of numFmts, its backslashes (which quote the next character) removed.
std::string formatOf(const Element& styles, const std::string& s)
{
    std::vector<const Element*> xfs = styles.all("cellXfs")[0]->kids("xf");
    std::size_t index = static_cast<std::size_t>(std::atoi(s.c_str()));
    if (index >= xfs.size()) return "?";
    std::string id = (*xfs[index])["numFmtId"];
    if (id == "0" || id == "1" || id == "2") return id == "0" ? "" : id == "1" ? "0" : "0.00";
    for (const Element* f : styles.all("numFmt"))
        if ((*f)["numFmtId"] == id) {
            std::string code;
            for (char c : (*f)["formatCode"])
                if (c != '\\') code += c;
            return code;
        }
    return "?";
}

TEST(XlsxExport, SheetsHoldTypedCellsWithExactValuesAndFormats)
{
    ScratchFolder s;
    std::vector<ZipPart> parts = zipParts(exported(s, "household.xlsx"));
    // The package: the types, the relationships from the workbook to each sheet.
    Element types = part(parts, "[Content_Types].xml");
    std::map<std::string, std::string> overrides;
    for (const Element* o : types.all("Override"))
        overrides[(*o)["PartName"]] = (*o)["ContentType"];
    const std::string ml = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    EXPECT_EQ(overrides["/xl/workbook.xml"], ml + "sheet.main+xml");
    EXPECT_EQ(overrides["/xl/styles.xml"], ml + "styles+xml");
    Element rels = part(parts, "xl/_rels/workbook.xml.rels");
    std::map<std::string, std::string> target;
    for (const Element* r : rels.all("Relationship")) target[(*r)["Id"]] = (*r)["Target"];
    Element workbook = part(parts, "xl/workbook.xml");
    std::map<std::string, std::string> sheetPart;
    std::vector<std::string> names;
    for (const Element* sh : workbook.all("sheet")) {
        names.push_back((*sh)["name"]);
        sheetPart[(*sh)["name"]] = "xl/" + target[(*sh)["r:id"]];
        EXPECT_EQ(overrides["/" + sheetPart[(*sh)["name"]]], ml + "worksheet+xml");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"series", "balances-1992"}));
    Element styles = part(parts, "xl/styles.xml");

    // 1992-01-01 is serial 33604: 33239 for 1991-01-01 (the serial of 1900-01-01 is 1, and
    // 1900 to 1990 hold 33215 days and 22 leap days, 1900 counted as one) and 365 days on.
    const std::pair<std::string, std::vector<XlsxCell>> sheets[] = {
        {"series",
         {{"A1", "year", ""},
          {"B1", "inc_me", ""},
          {"C1", "elekwh", ""},
          {"A2", "1966", "0"},
          {"B2", "1.00", "0.00"},
          {"C2", "-0.01", "0.00"},
          {"C3", "3000.50", "0.00"},
          {"B4", "21474836.47", "0.00"},
          {"A36", "2000", "0"}}},
        {"balances-1992",
         {{"A1", "date", ""},
          {"A2", "33604", "yyyy-mm-dd"},
          {"B2", "311.34", "0.00"},
          {"C2", "1420.00", "0.00"},
          {"A61", "33663", "yyyy-mm-dd"},
          {"B61", "-20.07", "0.00"},
          {"C61", "-21474836.48", "0.00"}}},
    };
    for (const auto& [name, cells] : sheets) {
        Element sheet = part(parts, sheetPart[name]);
        std::map<std::string, const Element*> byPlace;
        for (const Element* c : sheet.all("c")) byPlace[(*c)["r"]] = c;
        if (name == "series") {
            EXPECT_EQ(byPlace.count("C4"), 0u) << "a blank is no cell";
            EXPECT_EQ(byPlace.count("B36"), 0u);
        }
        for (const XlsxCell& want : cells) {
            ASSERT_TRUE(byPlace.count(want.place)) << name << "!" << want.place;
            const Element& c = *byPlace[want.place];
            bool inline_ = c["t"] == "inlineStr";
            EXPECT_EQ(inline_, want.format.empty()) << name << "!" << want.place;
            std::vector<const Element*> v = c.kids(inline_ ? "is" : "v");
            ASSERT_EQ(v.size(), 1u) << name << "!" << want.place;
            EXPECT_EQ(v[0]->allText(), want.value) << name << "!" << want.place;
            EXPECT_EQ(formatOf(styles, c["s"]), want.format) << name << "!" << want.place;
        }
        // Widths in characters of the default font's digits: at least the longest text.
        const std::vector<double> chars =
            name == "series" ? std::vector<double>{4, 11, 7} : std::vector<double>{10, 7, 12};
        std::vector<const Element*> cols = sheet.all("col");
        ASSERT_EQ(cols.size(), 3u) << name;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ((*cols[i])["min"], std::to_string(i + 1));
            EXPECT_GE(std::atof((*cols[i])["width"].c_str()), chars[i]) << name << " column " << i;
        }
    }
}

// ---- The file as a whole ---------------------------------------------------------------

TEST(WorkbookExport, NameDecidesTheForm)
{
    struct Case {
        std::string name;
        std::string firstEntry; // "" for a folder of CSV
    };
    const Case cases[] = {{"h.ods", "mimetype"},
                          {"H.ODS", "mimetype"},
                          {"h.xlsx", "[Content_Types].xml"},
                          {"h.XlsX", "[Content_Types].xml"},
                          {"h.ods.d", ""},
                          {"h.xls", ""},
                          {"ods", ""}};
    for (const Case& c : cases) {
        ScratchFolder s;
        smallHousehold(s.path("data"));
        Outcome r = runTool({"export", s.path("data"), s.path(c.name)});
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        if (c.firstEntry.empty()) {
            EXPECT_TRUE(fs::is_directory(s.path(c.name))) << c.name;
            EXPECT_EQ(r.out, s.path(c.name) + ": 2 sources written\n");
            continue;
        }
        std::vector<ZipPart> parts = zipParts(s.path(c.name));
        ASSERT_FALSE(parts.empty()) << c.name;
        EXPECT_EQ(parts[0].name, c.firstEntry) << c.name;
        std::set<std::string> entries;
        for (const fs::directory_entry& e : fs::directory_iterator(s.path("")))
            entries.insert(e.path().filename().string());
        EXPECT_EQ(entries, (std::set<std::string>{"data", c.name})) << "no temporary left";
    }
}

TEST(WorkbookExport, ReplacesAFileWholeAndLeavesNothingElse)
{
    for (const char* name : {"household.ods", "household.xlsx"}) {
        ScratchFolder s;
        smallHousehold(s.path("data"));
        makeFolder(s.path("out"));
        writeFile(s.path("out/") + name, "an older workbook");
        std::uint64_t inode = snapshot(s.path("out")).at(name).inode;
        Outcome r = runTool({"export", s.path("data"), s.path("out/") + name});
        ASSERT_EQ(r.status, 0) << r.err;
        std::map<std::string, Entry> after = snapshot(s.path("out"));
        ASSERT_EQ(after.size(), 1u) << "no temporary left beside it";
        EXPECT_NE(after.at(name).inode, inode) << "renamed over the old file, not written into it";
        EXPECT_FALSE(zipParts(s.path("out/") + name).empty());
    }
}

struct Refusal {
    const char* what;
    std::string target;  // in the scratch folder
    long long fileBytes; // the limit of a written file, -1 for none
    std::string reason;  // after "TARGET: cannot write: "
};

TEST(WorkbookExport, FailedWriteNamesTheFileAndLeavesTheOldOne)
{
    const Refusal cases[] = {
        {"a folder that is missing", "missing/h.ods", -1, std::strerror(ENOENT)},
        {"a file where the folder should be", "old.ods/h.xlsx", -1, std::strerror(ENOTDIR)},
        {"a folder in the file's place", "folder.xlsx", -1, std::strerror(EISDIR)},
        {"a disk that is full (ODS)", "old.ods", 1000, std::strerror(EFBIG)},
        {"a disk that is full (XLSX)", "old.xlsx", 1000, std::strerror(EFBIG)},
    };
    for (const Refusal& c : cases) {
        ScratchFolder s;
        smallHousehold(s.path("data"));
        makeFolder(s.path("out"));
        writeFile(s.path("out/old.ods"), "an older workbook");
        writeFile(s.path("out/old.xlsx"), "an older workbook");
        makeFolder(s.path("out/folder.xlsx"));
        std::map<std::string, Entry> before = snapshot(s.path("out"));
        std::string target = s.path("out/") + c.target;
        Outcome r = runToolLimited({"export", s.path("data"), target}, c.fileBytes);
        EXPECT_EQ(r.status, 2) << c.what;
        EXPECT_EQ(r.err, target + ": cannot write: " + c.reason + "\n") << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(snapshot(s.path("out")), before) << c.what;
    }
}

TEST(WorkbookExport, MissingOrEmptyDataFolderWritesNothing)
{
    ScratchFolder s;
    makeFolder(s.path("empty"));
    for (const std::string& dir : {s.path("none"), s.path("empty")}) {
        Outcome r = runTool({"export", dir, s.path("h.ods")});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err,
                  dir + (dir == s.path("none") ? ": no such folder\n" : ": no data files\n"));
        EXPECT_FALSE(fs::exists(s.path("h.ods")));
    }
}

// Every year of two series and every day of a leap year, the figures scattered over the
// whole 32-bit range so that every ending of the cents, and amounts of every magnitude on
// either side of zero, are met: none may come back a cent off through the cells' numbers.
void scatteredHousehold(const std::string& dir)
{
    makeFolder(dir);
    std::uint32_t x = 12345;
    auto next = [&x] {
        x = x * 2654435761u + 97u;
        return static_cast<std::int32_t>(x);
    };
    std::vector<std::int32_t> series(35), days(2 * 366);
    for (std::int32_t& v : series) v = next();
    writeFile(dir + "/inc_me.dat", bigEndian(series));
    for (std::int32_t& v : series) v = next() / 1000; // kWh to some ten thousand
    writeFile(dir + "/gaskwh.dat", bigEndian(series));
    for (std::int32_t& v : days) v = next();
    writeFile(dir + "/sav1996.dat", bigEndian(days));
}

// Import of an exported workbook gives back the data files byte for byte: the sample
// household, the small one with the ends of the range and a column ending early, and the
// scattered one.
TEST(WorkbookExport, ImportOfTheWorkbookGivesTheSameFiles)
{
    struct Household {
        const char* what;
        void (*make)(const std::string& dir); // nullptr: the sample, imported
    };
    const Household households[] = {
        {"sample", nullptr}, {"small", smallHousehold}, {"scattered", scatteredHousehold}};
    for (const char* name : {"household.ods", "household.xlsx"})
        for (const Household& h : households) {
            ScratchFolder s;
            std::string data = s.path("data"), file = s.path(name);
            if (h.make)
                h.make(data);
            else
                ASSERT_EQ(runTool({"import", HL_SAMPLE, data}).status, 0);
            Outcome r = runTool({"export", data, file});
            ASSERT_EQ(r.status, 0) << h.what << ": " << r.err;
            r = runTool({"import", file, s.path("again")});
            ASSERT_EQ(r.status, 0) << name << ", " << h.what << ": " << r.err;
            EXPECT_EQ(contents(s.path("again")), contents(data)) << name << ", " << h.what;
        }
}

} // namespace
} // namespace tooltest
