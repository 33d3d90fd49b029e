// The extra sheet, written into a copy of each workbook: in ODS a table:table inside
// content.xml before the household's, in XLSX a worksheet of its own, first in the workbook,
// its strings inline so that the shared strings stay the household's.
#include "extra_sheet.h"

#include "folder/folder.h"
#include "zip/zip_entry.h"
#include "zip/zip_writer.h"

#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace bench {
namespace {

// Ends the process with status 2, so the helpers below have no error results to pass back. Being
// noreturn, it also lets entry() finish on a call to it without returning a reference.
[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "import_bench: %s\n", what.c_str());
    std::exit(2);
}

// Every entry of the workbook at path, in its order, the stored ones kept stored.
std::vector<hl::tool::ZipEntry> entriesOf(const std::string& path)
{
    hl::tool::Archive archive;
    hl::tool::Problems problems;
    if (!hl::tool::openArchive(path, archive, problems)) fail("cannot open " + path);
    std::vector<hl::tool::ZipEntry> entries;
    const zip_int64_t n = zip_get_num_entries(archive.handle.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.handle.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0)
            fail("cannot read " + path);
        // Order and storage method are carried over because an ODF package keeps its mimetype
        // entry first and uncompressed.
        hl::tool::ZipEntry e{st.name, {}, st.comp_method == ZIP_CM_STORE};
        if (!hl::tool::readSmallEntry(archive, e.name, 64 << 20, e.bytes, problems))
            fail("cannot read " + path + ":" + e.name);
        entries.push_back(std::move(e));
    }
    return entries;
}

void write(const std::vector<hl::tool::ZipEntry>& entries, const std::string& to)
{
    std::string archive, why;
    hl::tool::Problems problems;
    // The file is written only once the whole archive has been built in memory; a failure of
    // either step ends the run.
    if (!hl::tool::zipArchive(entries, archive, why) ||
        !hl::tool::writeWhole(to, archive, problems))
        fail("cannot write " + to + ": " + why);
}

// The reference points into the vector, so it is good only until the vector next grows. Finish
// adding entries before calling this.
hl::tool::ZipEntry& entry(std::vector<hl::tool::ZipEntry>& entries, const std::string& name)
{
    for (hl::tool::ZipEntry& e : entries)
        if (e.name == name) return e;
    fail("no " + name);
}

// Inserts what before the first at in text.
void insertBefore(std::string& text, const std::string& at, const std::string& what)
{
    // The match is plain text, not parsed XML, so the trailing space in a caller's pattern
    // matters: "<sheet " passes over "<sheets>", and "<table:table " passes over
    // "<table:table-column".
    const std::size_t k = text.find(at);
    if (k == std::string::npos) fail("no " + at);
    text.insert(k, what);
}

// The strings go into the XML unescaped, so they must hold no markup characters; the payees below
// are only letters, digits and a space.
struct Transaction {
    std::string date, amount, payee;
    int serial; // the date as a spreadsheet's day number
};

// The rows of the extra sheet, the same in both forms.
template <class Row> void eachTransaction(const Row& row)
{
    // The fixed seed restarts the same sequence on every call, and each row takes three draws: one
    // for the amount, two for the payee.
    std::mt19937 random(3);
    static const char* payees[] = {"Grocer", "Rent", "Fuel", "Salary", "Chemist", "Bakery"};
    for (int k = 0; k < extraRows; ++k) {
        // Days stop at 28 so that every month has them all: k = 27 gives 01-28, k = 28 gives
        // 02-01, k = 335 gives 12-28, and k = 336 starts again at 01-01.
        const int day = 1 + k % 28, month = 1 + k / 28 % 12;
        const int cents = static_cast<int>(random() % 100000);
        char date[16], amount[16];
        std::snprintf(date, sizeof date, "1995-%02d-%02d", month, day);
        // Working in whole cents avoids rounding: 705 becomes "7.05", and the largest, 99999,
        // becomes "999.99".
        std::snprintf(amount, sizeof amount, "%d.%02d", cents / 100, cents % 100);
        const std::string payee =
            std::string(payees[random() % 6]) + " " + std::to_string(random() % 1000);
        row(k, Transaction{date, amount, payee, 34700 + (month - 1) * 28 + day});
    }
}

} // namespace

void writeOdsWithExtraSheet(const std::string& from, const std::string& to)
{
    std::vector<hl::tool::ZipEntry> entries = entriesOf(from);
    std::string sheet = R"(<table:table table:name="transactions">)";
    // ODS rows take their position from their order, so the index goes unused. The table, office
    // and text prefixes rely on the namespace declarations already in content.xml.
    eachTransaction([&](int, const Transaction& t) {
        sheet += R"(<table:table-row><table:table-cell office:value-type="date" )"
                 R"(office:date-value=")" +
                 t.date + R"("><text:p>)" + t.date +
                 R"(</text:p></table:table-cell><table:table-cell office:value-type="float" )"
                 R"(office:value=")" +
                 t.amount + R"("><text:p>)" + t.amount +
                 R"(</text:p></table:table-cell><table:table-cell office:value-type="string">)"
                 R"(<text:p>)" +
                 t.payee + "</text:p></table:table-cell></table:table-row>";
    });
    sheet += "</table:table>";
    insertBefore(entry(entries, "content.xml").bytes, "<table:table ", sheet);
    write(entries, to);
}

void writeXlsxWithExtraSheet(const std::string& from, const std::string& to)
{
    std::vector<hl::tool::ZipEntry> entries = entriesOf(from);
    std::string sheet = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/)"
                        R"(2006/main"><sheetData>)";
    eachTransaction([&](int k, const Transaction& t) {
        // Sheet rows count from 1: k = 0 fills A1 to C1, and the last fills row 333334, within the
        // format's 1,048,576.
        const std::string r = std::to_string(k + 1);
        sheet += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + std::to_string(t.serial) +
                 "</v></c><c r=\"B" + r + "\"><v>" + t.amount + "</v></c><c r=\"C" + r +
                 "\" t=\"inlineStr\"><is><t>" + t.payee + "</t></is></c></row>";
    });
    sheet += "</sheetData></worksheet>";
    // Added before any call of entry() below, since growing the vector could leave such a
    // reference dangling.
    entries.push_back({"xl/worksheets/transactions.xml", sheet});
    // The r:id here must equal the relationship's Id below, and neither it nor the sheetId may
    // already be used in the workbook.
    insertBefore(entry(entries, "xl/workbook.xml").bytes, "<sheet ",
                 R"(<sheet name="transactions" sheetId="99" state="visible" r:id="rIdT"/>)");
    // The target is relative to the xl folder, so it names the entry added above.
    insertBefore(entry(entries, "xl/_rels/workbook.xml.rels").bytes, "</Relationships>",
                 R"(<Relationship Id="rIdT" Type="http://schemas.openxmlformats.org/)"
                 R"(officeDocument/2006/relationships/worksheet" )"
                 R"(Target="worksheets/transactions.xml"/>)");
    // Part names here start at the package root, hence the leading slash that the entry's own name
    // lacks.
    insertBefore(entry(entries, "[Content_Types].xml").bytes, "</Types>",
                 R"(<Override PartName="/xl/worksheets/transactions.xml" ContentType=")"
                 R"(application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+)"
                 R"(xml"/>)");
    write(entries, to);
}

} // namespace bench
