// The live tests' workbooks, zipped by libzip.
#include "live_books.h"

#include "balances_rules.h"
#include "support/workbooks.h"

#include <cstdio>
#include <random>

namespace screen {
namespace {

// Turns one set of figures into workbooks and into the data expected from them. writeOdsBook makes
// a small ODS book with two dated rows a year and an optional series sheet; writeSlowBook makes an
// XLSX book with a row for every day, padded so that reading it takes long. recordsOf and
// contentsOf spread the same figures over the days of a year and over 35 yearly values, so a test
// can compare an import with them. Amounts are held in hundredths throughout and become decimal
// text only in amount().
const std::string odsHead =
    R"(<table:table-row>)"
    R"(<table:table-cell office:value-type="string"><text:p>date</text:p></table:table-cell>)"
    R"(<table:table-cell office:value-type="string"><text:p>husband</text:p></table:table-cell>)"
    R"(<table:table-cell office:value-type="string"><text:p>wife</text:p></table:table-cell>)"
    R"(</table:table-row>)";

// Hundredths as the spreadsheet writes the number: "1234.50", "-0.05".
std::string amount(std::int32_t hundredths)
{
    // Widened before the sign is dropped, since the lowest 32-bit value has no positive
    // counterpart in 32 bits. The sign is printed apart because -5 / 100 is 0 and would lose it.
    const std::int64_t whole = hundredths;
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", whole < 0 ? "-" : "",
                  static_cast<long long>((whole < 0 ? -whole : whole) / 100),
                  static_cast<long long>((whole < 0 ? -whole : whole) % 100));
    return text;
}

std::string odsText(const std::string& text)
{
    return R"(<table:table-cell office:value-type="string"><text:p>)" + text +
           "</text:p></table:table-cell>";
}

std::string odsNumber(std::int32_t hundredths)
{
    const std::string value = amount(hundredths);
    return R"(<table:table-cell office:value-type="float" office:value=")" + value +
           R"("><text:p>)" + value + "</text:p></table:table-cell>";
}

std::string odsDate(const std::string& iso)
{
    return R"(<table:table-cell office:value-type="date" office:date-value=")" + iso +
           R"("><text:p>)" + iso + "</text:p></table:table-cell>";
}

std::string odsRow(const std::string& cells)
{
    return "<table:table-row>" + cells + "</table:table-row>";
}

std::string odsSeries(const BookFigures& figures)
{
    std::string head = odsText("year");
    // The heading and each row below walk the same series in the same order, which keeps every
    // value under its name.
    for (const auto& [name, value] : figures.series) head += odsText(name);
    std::string rows = odsRow(head);
    // 1966 to 2000 makes 35 rows, the number of values contentsOf gives each series; the two must
    // change together.
    for (int year = 1966; year <= 2000; ++year) {
        // odsNumber takes hundredths, so 1966 is passed as 196600 and written 1966.00.
        std::string row = odsNumber(year * 100);
        for (const auto& [name, value] : figures.series) row += odsNumber(value);
        rows += odsRow(row);
    }
    return R"(<table:table table:name="series">)" + rows + "</table:table>";
}

constexpr std::string_view xlsxNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view relNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The string stands in the cell itself, so the book needs no shared strings part. The text is not
// escaped and must hold no markup characters.
std::string xlsxText(const std::string& text)
{
    return R"(<c t="inlineStr"><is><t>)" + text + "</t></is></c>";
}

// The padding of one row: phonetic runs, which the reader parses and leaves out of the cell's
// text, of random bytes so that the part does not pack smaller than the bound on inflation.
std::string padding(std::mt19937& random, std::size_t bytes)
{
    std::string pad;
    // The loop stops after the run that reaches the wanted size; a run is shorter than 64 bytes,
    // so the string never has to grow.
    pad.reserve(bytes + 64);
    while (pad.size() < bytes)
        pad += R"(<rPh sb="0" eb=")" + std::to_string(random() % 100) + R"("><t>x</t></rPh>)";
    return pad;
}

} // namespace

BookFigures householdA()
{
    return {{{1991, {180000, 60000}}},
            {{"utelec", 30000}, {"utgas", 25000}, {"elekwh", 200000}, {"gaskwh", 900000}}};
}

BookFigures householdB()
{
    return {{{1991, {320000, 140000}}},
            {{"utelec", 55000}, {"utgas", 45000}, {"elekwh", 350000}, {"gaskwh", 1500000}}};
}

void writeOdsBook(const std::filesystem::path& path, const BookFigures& figures)
{
    std::string tables;
    for (const auto& [year, record] : figures.balances) {
        std::string rows = odsHead;
        // The first and last day carry the same record, and recordsOf gives that record for every
        // day of the year.
        for (const char* day : {"-01-01", "-12-31"})
            rows += odsRow(odsDate(std::to_string(year) + day) + odsNumber(record.husband) +
                           odsNumber(record.wife));
        tables += R"(<table:table table:name=")" + figures.balancesSheet + std::to_string(year) +
                  R"(">)" + rows + "</table:table>";
    }
    // A book without series figures gets no series sheet at all, rather than an empty one.
    if (!figures.series.empty()) tables += odsSeries(figures);
    // The manifest names the package itself, as spreadsheets write it: LibreOffice opens no
    // package whose manifest does not.
    const std::string manifest =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">)"
        R"(<manifest:file-entry manifest:full-path="/" )"
        R"(manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>)"
        R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>)"
        R"(</manifest:manifest>)";
    hl::test::makeOds(path.string(), tables, false, manifest);
}

// Only the balances go into this book; the series figures are not written. Its time comes from the
// padding in the date cells, not from the number of rows.
void writeSlowBook(const std::filesystem::path& path, const BookFigures& figures)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' build reads some ten times slower: a tenth of the size keeps the import
    // running for seconds, well inside the viewer's 30 s for an import, even on a busy machine.
    constexpr std::size_t partBytes = 3u << 20;
#else
    // Each sheet close to the bound on the elements of an entry (two a phonetic run of some
    // 36 bytes), the workbook's eleven within the bound on what its entries inflate to.
    constexpr std::size_t partBytes = 32u << 20;
#endif
    // The fixed seed gives the same padding on every run, so the book's contents do not vary
    // between tests.
    std::mt19937 random(1991);
    std::vector<hl::test::ZipEntry> entries;
    std::string relations, sheets;
    int n = 0;
    for (const auto& [year, record] : figures.balances) {
        ++n;
        const int days = daysIn(year);
        // The part's size is shared out over the days: 32 MiB over 365 rows is 91930 bytes of
        // padding each.
        const std::size_t perRow = partBytes / static_cast<std::size_t>(days);
        std::string part = "<worksheet xmlns=\"" + std::string(xlsxNs) + "\"><sheetData><row>" +
                           xlsxText("date") + xlsxText("husband") + xlsxText("wife") + "</row>";
        // The extra MiB holds the dates, amounts and tags that come on top of the padding, so a
        // part this large is not copied as it grows.
        part.reserve(partBytes + (1u << 20));
        for (int day = 0; day < days; ++day) {
            // Every day of the year, its date as text.
            const int monthDays[] = {31, 28 + leapDays(year), 31, 30, 31, 30, 31, 31, 30, 31, 30,
                                     31};
            // Whole months are taken off the day number, counted from 0. Day 59 leaves 0 in March
            // 1991, written 1991-03-01, but 28 in February 1992, written 1992-02-29. The loop ends
            // within the twelve months because day stays below daysIn(year).
            int month = 0, left = day;
            while (left >= monthDays[month]) left -= monthDays[month++];
            char iso[40];
            std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year, month + 1, left + 1);
            part += R"(<row><c t="inlineStr"><is><t>)" + std::string(iso) + "</t>" +
                    padding(random, perRow) + "</is></c><c><v>" + amount(record.husband) +
                    "</v></c><c><v>" + amount(record.wife) + "</v></c></row>";
        }
        part += "</sheetData></worksheet>";
        // The number n ties three places together: the part's file name, the relationship's Id and
        // target, and the r:id of the sheet entry. If one differs, the sheet no longer leads to
        // its part.
        const std::string name = "xl/worksheets/sheet" + std::to_string(n) + ".xml";
        entries.push_back({name, std::move(part)});
        relations += R"(<Relationship Id="rId)" + std::to_string(n) + R"(" Type=")" +
                     std::string(relNs) + R"(/worksheet" Target="worksheets/sheet)" +
                     std::to_string(n) + R"(.xml"/>)";
        sheets += R"(<sheet name="balances-)" + std::to_string(year) + R"(" sheetId=")" +
                  std::to_string(n) + R"(" r:id="rId)" + std::to_string(n) + R"("/>)";
    }
    // These parts list the sheets, so they can be built only once the loop has gathered every
    // relation and sheet entry; they are then put ahead of the worksheets.
    entries.insert(
        entries.begin(),
        {{"[Content_Types].xml",
          R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
          R"(<Override PartName="/xl/workbook.xml" ContentType="application/)"
          R"(vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>)"},
         {"xl/_rels/workbook.xml.rels",
          R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
              relations + "</Relationships>"},
         {"xl/workbook.xml", "<workbook xmlns=\"" + std::string(xlsxNs) + "\" xmlns:r=\"" +
                                 std::string(relNs) + "\"><sheets>" + sheets +
                                 "</sheets></workbook>"}});
    hl::test::makeZip(path.string(), entries);
}

Records recordsOf(const BookFigures& figures, int year)
{
    auto found = figures.balances.find(year);
    // A year the figures lack gives no records, as for a year without data.
    if (found == figures.balances.end()) return {};
    return sameEveryDay(daysIn(year), found->second.husband, found->second.wife);
}

series::Contents contentsOf(const BookFigures& figures)
{
    series::Contents contents;
    // One equal value for each year from 1966 to 2000, matching the rows odsSeries writes. The key
    // is the series name with .dat added, so utgas becomes utgas.dat.
    for (const auto& [name, value] : figures.series) contents[name + ".dat"] = Values(35, value);
    return contents;
}

std::string dataTool() { return HL_DATA_TOOL; }

} // namespace screen
