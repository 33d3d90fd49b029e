// Cells of hand-made workbooks that LibreOffice does not write: XLSX inline strings, formula
// strings, booleans and the 1900 system's first days; ODS repeated cells and rows, spaces
// and paragraphs, a note and a table inside a cell, names told by their namespace whatever
// their prefix. And the date formats and serials themselves.
#include "read_book.h"
#include "support/scratch.h"
#include "support/workbooks.h"

#include "readers/workbook.h"
#include "readers/xlsx_dates.h"

#include <gtest/gtest.h>

namespace {

// Folds the outcomes of a read into one string, so that a single EXPECT_EQ checks them and a
// failed read prints its problem lines in place of cells. A described row is its number in the
// sheet, then column=kind:value. The kinds expected below are t for text, n number, d date, b
// blank, e error and f for a value that is not stored.
std::string readSeries(const std::string& path)
{
    const wbtest::Read r = wbtest::read(path);
    if (!r.ok) return "refused: " + testing::PrintToString(r.problems.lines);
    return r.sources.series ? wbtest::describe(*r.sources.series) : "no series";
}

TEST(XlsxCells, EveryTypeByItsStoredValue)
{
    hl::test::ScratchFolder f;
    // A cell's s attribute counts into cellXfs from 0: 0 is General, 1 the built-in date 14, 2 the
    // custom date 164, 3 the custom 165. The last has its d and y inside quotes, so the 12.5 in F3
    // must stay a number.
    const std::string styles =
        R"(<numFmts><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd"/>)"
        R"(<numFmt numFmtId="165" formatCode="&quot;day&quot; 0.00"/></numFmts>)"
        R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/></cellXfs>)";
    // The second string is split into two runs, which must join to "inc_me"; the phonetic text in
    // rPh is no part of the value and must not appear.
    const std::string strings = "<si><t>year</t></si><si><r><t>inc</t></r><r><t>_me</t></r>"
                                "<rPh><t>reading</t></rPh></si>";
    // Places are partly left out on purpose. A cell without r stands after the one before it, so
    // row 3 fills A to D and then jumps to F3; the last row has no number and follows row 3 as row
    // 4. C1 and E3 are gaps.
    const std::string rows =
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
        R"(<c r="D1" t="inlineStr"><is><t>in</t><r><t>line</t></r></is></c></row>)"
        R"(<row r="3"><c t="str"><f>A1</f><v>text</v></c><c t="b"><v>1</v></c><c t="e"><v>#N/A</v></c>)"
        R"(<c><f>1+1</f></c><c r="F3" s="3"><v>12.5</v></c></row>)"
        R"(<row><c s="1"><v>1</v></c><c s="2"><v>59</v></c><c s="1"><v>60</v></c>)"
        R"(<c s="2"><v>61.75</v></c><c s="1"><v>-3</v></c><c><v>33239</v></c></row>)";
    hl::test::makeXlsx(f.path("w.xlsx"), "series", rows, styles, strings);
    // Gaps inside a row show as b, while the absent row 2 gives no line. In row 4 serial 60 is 29
    // February 1900, a day the 1900 system counts though the calendar has none, and 61.75 loses
    // its time of day. A date style does not make -3 a date, and 33239 without a style stays a
    // number.
    EXPECT_EQ(readSeries(f.path("w.xlsx")), "1: A=t:year B=t:inc_me C=b: D=t:inline\n"
                                            "3: A=t:text B=t:TRUE C=e:#N/A D=f: E=b: F=n:12.5\n"
                                            "4: A=d:1900-01-01 B=d:1900-02-28 C=d:1900-02-29 "
                                            "D=d:1900-03-01 E=n:-3 F=n:33239\n");
    // The same styles with the 1904 system switched on: serial 0 is its first day there, whereas
    // in the 1900 system 0 is no date.
    hl::test::makeXlsx(f.path("w1904.xlsx"), "series", R"(<row><c s="1"><v>0</v></c></row>)",
                       styles, "", true);
    EXPECT_EQ(readSeries(f.path("w1904.xlsx")), "1: A=d:1904-01-01\n");
    // The dates of Chinese, Japanese and Korean Excel, by their built-in ids alone.
    hl::test::makeXlsx(f.path("east.xlsx"), "series",
                       R"(<row><c s="0"><v>33239</v></c><c s="1"><v>33239</v></c>)"
                       R"(<c s="2"><v>33239.5</v></c><c s="3"><v>33239</v></c></row>)",
                       R"(<cellXfs><xf numFmtId="26"/><xf numFmtId="27"/><xf numFmtId="36"/>)"
                       R"(<xf numFmtId="58"/></cellXfs>)");
    // Format 26 lies just below the first East Asian run and stays a number; 27 and 36 are the
    // ends of that run and 58 the end of the next. There is no numFmts here to fall back on.
    EXPECT_EQ(readSeries(f.path("east.xlsx")),
              "1: A=n:33239 B=d:1991-01-01 C=d:1991-01-01 D=d:1991-01-01\n");
}

// Parts that declare no namespace at all, as some writers leave them: each part's own names
// are taken in its own namespace, and the sheet's relationship id by its local name.
TEST(XlsxCells, PartsWithoutNamespaces)
{
    hl::test::ScratchFolder f;
    // Zipped by hand so that no namespace is declared in any part. The relationship types share
    // just their last segment with the usual ones, and the targets are relative to xl/, so
    // "sheet.xml" must lead to xl/sheet.xml.
    hl::test::makeZip(
        f.path("w.xlsx"),
        {{"[Content_Types].xml", R"(<Types><Override PartName="/xl/workbook.xml" ContentType=")"
                                 R"(application/vnd.openxmlformats-officedocument.spreadsheetml.)"
                                 R"(sheet.main+xml"/></Types>)"},
         {"xl/_rels/workbook.xml.rels",
          R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="sheet.xml"/>)"
          R"(<Relationship Id="rId2" Type="x/sharedStrings" Target="strings.xml"/>)"
          "</Relationships>"},
         {"xl/workbook.xml",
          R"(<workbook><sheets><sheet name="series" sheetId="1" id="rId1"/></sheets></workbook>)"},
         {"xl/strings.xml", "<sst><si><t>year</t></si></sst>"},
         {"xl/sheet.xml", R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c>)"
                          R"(<c r="B1"><v>2.5</v></c></row></sheetData></worksheet>)"}});
    EXPECT_EQ(readSeries(f.path("w.xlsx")), "1: A=t:year B=n:2.5\n");
}

// A library that writes a formula without computing it may still write its value's element or
// attribute, empty: that is no value stored, and the rules give the hint to open and save.
TEST(WorkbookCells, AFormulaWithAnEmptyStoredValueHasNoValue)
{
    hl::test::ScratchFolder f;
    hl::test::makeXlsx(f.path("w.xlsx"), "series",
                       R"(<row><c><f>B2</f><v></v></c><c t="str"><f>""</f><v></v></c>)"
                       R"(<c t="n"><f>1+1</f><v/></c><c><v></v></c></row>)");
    // B is a string formula whose result is the empty string, which counts as blank and not as a
    // missing value. The fourth cell has neither formula nor value; as a blank at the end of its
    // row it is not listed.
    EXPECT_EQ(readSeries(f.path("w.xlsx")), "1: A=f: B=b: C=f:\n");
    hl::test::makeOds(
        f.path("w.ods"),
        R"(<table:table table:name="series"><table:table-row>)"
        R"(<table:table-cell table:formula="of:=[.B2]" office:value-type="float" office:value=""/>)"
        R"(<table:table-cell table:formula="of:=[.B2]" office:value-type="currency" office:value=""/>)"
        R"(<table:table-cell office:value-type="float" office:value="2"/>)"
        R"(</table:table-row></table:table>)");
    EXPECT_EQ(readSeries(f.path("w.ods")), "1: A=f: B=f: C=n:2\n");
}

// The ODS template's mimetype is an ODS workbook's as well; another mimetype is none.
TEST(OdsCells, TheTemplatesMimetype)
{
    hl::test::ScratchFolder f;
    // Written out whole, namespaces included, because this test needs its own mimetype and so
    // builds the zip itself.
    const std::string content =
        R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
        R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body>)"
        R"(<office:spreadsheet><table:table table:name="series"><table:table-row>)"
        R"(<table:table-cell office:value-type="string"><text:p>year</text:p></table:table-cell>)"
        R"(</table:table-row></table:table></office:spreadsheet></office:body>)"
        R"(</office:document-content>)";
    // The second type is the first with one letter more, so a comparison that stopped at the
    // length of the known type would wrongly accept it.
    for (const char* type : {"application/vnd.oasis.opendocument.spreadsheet-template",
                             "application/vnd.oasis.opendocument.spreadsheet-templates"}) {
        hl::test::makeZip(f.path("w.ots"), {{"mimetype", type, true}, {"content.xml", content}});
        // The final "s" tells the two cases apart. The braces and quotes in the expected refusal
        // come from PrintToString, which prints a vector holding one line.
        EXPECT_EQ(readSeries(f.path("w.ots")),
                  std::string(type).ends_with("s")
                      ? "refused: { \"" + f.path("w.ots") +
                            ": not an ODS or XLSX workbook: the zip holds no spreadsheet's "
                            "mimetype nor an XLSX workbook part\" }"
                      : "1: A=t:year\n")
            << type;
    }
}

// Repeat counts must move the position even where nothing is stored: 2 rows and 1000 empty ones
// put the next row at 1003, and 2 + 3 columns put the number 1 in F. The huge repeats at the ends
// of the row and of the sheet stand for blanks and must add nothing to the result.
TEST(OdsCells, RepeatsSpacesAndNotes)
{
    hl::test::ScratchFolder f;
    const std::string cell = R"(<table:table-cell office:value-type="float" office:value="1"/>)";
    hl::test::makeOds(
        f.path("w.ods"),
        R"(<table:table table:name="series">)"
        R"(<table:table-row table:number-rows-repeated="2"><table:table-cell table:number-columns-repeated="2" office:value-type="string"><text:p>x</text:p></table:table-cell>)"
        R"(<table:table-cell table:number-columns-repeated="3"/>)" +
            cell +
            R"(<table:table-cell table:number-columns-repeated="16000"/></table:table-row>)"
            R"(<table:table-row table:number-rows-repeated="1000"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>)"
            R"(<table:table-row><table:table-cell office:value-type="string"><office:annotation><text:p>note</text:p></office:annotation>)"
            R"(<table:table table:name="x"><table:table-row><table:table-cell/></table:table-row></table:table>)"
            R"(<text:p>a<text:s text:c="2"/><text:span>b</text:span><text:tab/>c</text:p><text:p>d</text:p></table:table-cell>)"
            R"(<table:table-cell table:formula="of:=1"/><table:table-cell office:value-type="boolean" office:boolean-value="false"/>)"
            R"(<table:table-cell office:value-type="date" office:date-value="1991-02-30"/>)"
            R"(<table:table-cell office:value-type="date" office:date-value="1991-05-06T12:00:00"/></table:table-row>)"
            R"(<table:table-row table:number-rows-repeated="1048000"><table:table-cell/></table:table-row>)"
            "</table:table>");
    // In A1003 the note and the inner table leave no text; text:s gives two spaces, the tab one
    // \t, and the second paragraph starts after a newline. 1991-02-30 has the form of a date but
    // is no day of the calendar, so it is kept as text, while a date with a time keeps its day.
    EXPECT_EQ(readSeries(f.path("w.ods")),
              "1: A=t:x B=t:x C=b: D=b: E=b: F=n:1\n"
              "2: A=t:x B=t:x C=b: D=b: E=b: F=n:1\n"
              "1003: A=t:a  b\tc\nd B=f: C=t:FALSE D=t:1991-02-30 E=d:1991-05-06\n");
}

TEST(OdsCells, ASheetLeftAloneSpansItsColumnsAsAKeptSheetDoes)
{
    // A sheet's table inside a row of a sheet left alone stands where the cells before it
    // end: the place of its stray cell counts the three columns the cell before it spans.
    hl::test::ScratchFolder f;
    // The value "1991" is chosen to be refused, since the problem line is what reveals the
    // position the reader has reached. The stray cell sits directly in the table, without a row of
    // its own.
    hl::test::makeOds(
        f.path("w.ods"),
        R"(<table:table table:name="other"><table:table-row>)"
        R"(<table:table-cell table:number-columns-repeated="3" office:value-type="string">)"
        R"(<text:p>x</text:p></table:table-cell><table:table table:name="series">)"
        R"(<table:table-cell office:value-type="date" office:date-value="1991"/>)"
        R"(</table:table></table:table-row></table:table>)");
    const wbtest::Read r = wbtest::read(f.path("w.ods"));
    // Three spanned columns, A to C, put the stray cell in D. Counting the repeated cell once
    // would give B1. Comparing the whole vector also checks that nothing else is reported.
    EXPECT_EQ(r.problems.lines,
              std::vector<std::string>{f.path("w.ods") +
                                       ":series!D1: office:date-value '1991' is no date of XML "
                                       "Schema (such as 1991-01-31 or 1991-01-31T00:00:00)"});
}

TEST(OdsCells, ANameIsWholeNeverTheStartOrTheEndOfTheOneBeforeIt)
{
    // Elements and attributes in the places of those before them, named by the start of
    // their names or past their ends: none is taken for the one before it.
    hl::test::ScratchFolder f;
    // The second argument is a whole attribute, name included, so that the attribute's name can be
    // varied as well as the element's.
    const auto number = [](const std::string& element, const std::string& value) {
        return "<table:" + element + R"( office:value-type="float" )" + value + "/>";
    };
    hl::test::makeOds(f.path("w.ods"), R"(<table:table table:name="series"><table:table-row>)" +
                                           number("table-cell", R"(office:value="1")") +
                                           number("table-cel", R"(office:value="2")") +
                                           number("table-cells", R"(office:value="3")") +
                                           number("table-cell", R"(office:valu="4")") +
                                           number("table-cell", R"(office:values="5")") +
                                           number("table-cell", R"(office:value="6")") +
                                           "</table:table-row></table:table>");
    // table-cel and table-cells are no cells and take up no column, so 2 and 3 vanish and the four
    // real cells fill A to D. B and C say float but have no office:value under its exact name,
    // which reads as f, a value not stored; a 4 or 5 here would mean a name matched in part.
    EXPECT_EQ(readSeries(f.path("w.ods")), "1: A=n:1 B=f: C=f: D=n:6\n");
}

TEST(OdsCells, NamesByTheirNamespaceNotTheirPrefix)
{
    const std::string office = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
    const std::string table = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
    const std::string text = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
    // Prefixes that a case does not declare itself, such as office: in the second, are left to
    // what makeOds puts around the tables.
    const struct {
        const char* what;
        std::string tables, series;
    } cases[] = {
        {"other prefixes, declared on the table itself",
         R"(<t:table xmlns:t=")" + table + R"(" xmlns:o=")" + office + R"(" xmlns:p=")" + text +
             R"(" t:name="series"><t:table-row>)"
             R"(<t:table-cell o:value-type="float" o:value="5"><p:p>5.00</p:p></t:table-cell>)"
             R"(<t:table-cell o:value-type="string"><p:p>x</p:p></t:table-cell>)"
             R"(</t:table-row></t:table>)",
         "1: A=n:5 B=t:x\n"},
        {"a default namespace, which holds for elements only",
         R"(<table xmlns=")" + table +
             R"(" table:name="series" name="other"><table-row>)"
             R"(<table-cell office:value-type="float" office:value="6"/></table-row></table>)",
         "1: A=n:6\n"},
        {"a prefix bound elsewhere inside one cell, and again as it was after it",
         R"(<table:table table:name="series"><table:table-row>)"
         R"(<table:table-cell office:value-type="string" xmlns:text="urn:elsewhere">)"
         R"(<text:p>not its text</text:p></table:table-cell>)"
         R"(<table:table-cell office:value-type="string"><text:p>y</text:p></table:table-cell>)"
         R"(<table:table-cell xmlns:table="urn:elsewhere" office:value-type="float" office:value="1"/>)"
         R"(<table:table-cell office:value-type="float" office:value="2"/>)"
         R"(</table:table-row></table:table>)",
         "1: A=b: B=t:y C=n:2\n"},
        {"an attribute without a prefix, which is in no namespace",
         R"(<table:table table:name="series"><table:table-row>)"
         R"(<table:table-cell value-type="float" office:value="3"/>)"
         R"(<table:table-cell office:value-type="float" office:value="4"/>)"
         R"(</table:table-row></table:table>)",
         "1: A=b: B=n:4\n"}};
    // In the third case the first cell keeps its place but is blank, because its text:p belongs to
    // another namespace. The third cell rebinds table on its own tag, which already applies to
    // that tag's name, so it is no cell and takes no column: the 2 lands in C. In the last case a
    // value-type without a prefix gives no type, so the 3 is not read.
    hl::test::ScratchFolder f;
    for (const auto& c : cases) {
        hl::test::makeOds(f.path("w.ods"), c.tables);
        EXPECT_EQ(readSeries(f.path("w.ods")), c.series) << c.what;
    }
}

TEST(XlsxDates, FormatCodesThatShowDates)
{
    // Letters count as date parts only outside quotes, brackets and backslash escapes: the d of
    // "day", of [Red] and of \d must not count, nor the locale in [$-409], while the mmm d after
    // it does. Case does not matter, and a time alone, h:mm, counts too.
    const struct {
        const char* code;
        bool date;
    } cases[] = {{"yyyy-mm-dd", true},   {"DD/MM/YYYY", true}, {"[$-409]mmm d", true},
                 {"0.00", false},        {"General", false},   {"#,##0.00 [$€-407]", false},
                 {"\"day\" 0", false},   {"\\d0", false},      {"[Red]0.00", false},
                 {"_(* #,##0_)", false}, {"h:mm", true}};
    for (const auto& c : cases) EXPECT_EQ(hl::tool::dateFormatCode(c.code), c.date) << c.code;
    // These hold both ends of the runs 14 to 22, 27 to 36, 45 to 47 and 50 to 58; the refused ids
    // below include the neighbours just outside them. 164 is where custom formats begin, which are
    // judged by their code instead.
    for (int id : {14, 17, 22, 27, 31, 36, 45, 47, 50, 55, 58})
        EXPECT_TRUE(hl::tool::builtinDateFormat(id)) << id;
    for (int id : {0, 2, 13, 23, 26, 37, 44, 48, 49, 59, 164})
        EXPECT_FALSE(hl::tool::builtinDateFormat(id)) << id;
}

TEST(XlsxDates, SerialsInBothSystems)
{
    // Serials are passed as the text stored in the file, so exponents are valid: 1e3 is day 1000.
    // Fractions are cut, not rounded, as 36891.99 stays on 31 December. The systems lie 1462 days
    // apart: 33239 and 31777 are the same day. 2958465 is the last day of the year 9999, and one
    // more is refused, as is "nan", which a number parser may accept.
    const struct {
        const char* serial;
        bool system1904;
        const char* day; // empty: no date
    } cases[] = {{"1", false, "1900-01-01"},
                 {"59", false, "1900-02-28"},
                 {"60", false, "1900-02-29"},
                 {"61", false, "1900-03-01"},
                 {"33239", false, "1991-01-01"},
                 {"36891.99", false, "2000-12-31"},
                 {"2958465", false, "9999-12-31"},
                 {"2958466", false, ""},
                 {"0", false, ""},
                 {"-1", true, ""},
                 {"0", true, "1904-01-01"},
                 {"31777", true, "1991-01-01"},
                 {"1e3", false, "1902-09-26"},
                 {"x", false, ""},
                 {"nan", false, ""},
                 {"", false, ""}};
    for (const auto& c : cases) {
        const auto d = hl::tool::serialDate(c.serial, c.system1904);
        // No date is compared as the empty string. The day 1900-02-29 has to pass through Date and
        // isoDate unchanged, though no calendar has it.
        EXPECT_EQ(d ? hl::tool::isoDate(*d) : "", c.day) << c.serial << " " << c.system1904;
    }
}

} // namespace
