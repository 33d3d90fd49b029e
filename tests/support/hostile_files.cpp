// The hostile inputs, each written by a few lines here; the sizes are those at which an
// unbounded reader once took a gigabyte or a minute, or past the bounds the tool holds to.
#include "support/hostile_files.h"

#include "support/files.h"
#include "support/workbooks.h"

#include <zip.h>

#include <cstring>
#include <fcntl.h>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace hl::test {
namespace {

namespace fs = std::filesystem;

const std::string number = R"(<table:table-cell office:value-type="float" office:value="1"/>)";

// The name and the rows go in unescaped, so both must already be valid XML where they land.
std::string odsSheet(const std::string& name, const std::string& rows)
{
    return R"(<table:table table:name=")" + name + R"(">)" + rows + "</table:table>";
}

// A text that deflates about fifty times: spaces, with a letter at random every 64 bytes.
// Neither a zip bomb by its ratio nor small.
struct SparseText {
    // The fixed seed gives each new generator the same letters, so that a second pass over the
    // text repeats the first.
    std::mt19937 random{7};
    std::uint64_t left;
    explicit SparseText(std::uint64_t bytes) : left(bytes) {}
    // Gives at most room bytes and lowers left by as many, so repeated calls end with 0. The
    // minimum is taken in 64 bits, before the cast, so a large remainder is not cut. The letters
    // are counted from the start of each call's buffer, not of the whole text.
    std::size_t fill(char* to, std::size_t room)
    {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(room, left));
        std::memset(to, ' ', n);
        for (std::size_t k = 0; k < n; k += 64) to[k] = static_cast<char>('a' + random() % 26);
        left -= n;
        return n;
    }
};

// Empty elements that deflate about sixty times: "<a/>" again and again, one in 24 named by
// a letter at random.
struct EmptyElements {
    std::mt19937 random{11};
    std::uint64_t left, done = 0;
    explicit EmptyElements(std::uint64_t bytes) : left(bytes - bytes % 4) {}
    std::size_t fill(char* to, std::size_t room)
    {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(room, left));
        static constexpr char element[4] = {'<', 'a', '/', '>'};
        for (std::size_t k = 0; k < n; ++k) to[k] = element[(done + k) % 4];
        for (std::size_t k = (97 - done % 96) % 96; k < n; k += 96)
            to[k] = static_cast<char>('a' + random() % 26);
        done += n;
        left -= n;
        return n;
    }
};

struct Streamed {
    std::string head; // given first, then the sparse text or the empty elements
    std::uint64_t bytes = 0;
    bool elements = false;
    std::string tail; // given last
    std::size_t at = 0, tailAt = 0;
    SparseText* text = nullptr;
    EmptyElements* empty = nullptr;
};

zip_int64_t streamed(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd)
{
    Streamed& s = *static_cast<Streamed*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        s.at = 0;
        s.tailAt = 0;
        if (s.elements)
            s.empty = new EmptyElements(s.bytes);
        else
            s.text = new SparseText(s.bytes);
        return 0;
    case ZIP_SOURCE_READ: {
        char* to = static_cast<char*>(data);
        std::size_t n = 0;
        if (s.at < s.head.size()) {
            n = std::min<std::size_t>(length, s.head.size() - s.at);
            std::memcpy(to, s.head.data() + s.at, n);
            s.at += n;
        }
        n += s.empty ? s.empty->fill(to + n, length - n) : s.text->fill(to + n, length - n);
        if (n < length && s.tailAt < s.tail.size()) {
            const std::size_t t = std::min<std::size_t>(length - n, s.tail.size() - s.tailAt);
            std::memcpy(to + n, s.tail.data() + s.tailAt, t);
            s.tailAt += t;
            n += t;
        }
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
        delete s.text;
        delete s.empty;
        s.text = nullptr;
        s.empty = nullptr;
        return 0;
    case ZIP_SOURCE_STAT: {
        zip_stat_t* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = s.head.size() + (s.elements ? s.bytes - s.bytes % 4 : s.bytes) + s.tail.size();
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
        return 2 * sizeof(int);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        return -1;
    }
}

// An ODS whose content.xml is head, then bytes of sparse text (or of empty elements), then
// tail, streamed into the zip.
void makeLargeOds(const fs::path& path, const std::string& head, std::uint64_t bytes,
                  bool elements = false, const std::string& tail = "")
{
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) throw std::runtime_error("cannot make " + path.string());
    static const std::string mime = "application/vnd.oasis.opendocument.spreadsheet";
    Streamed content{head, bytes, elements, tail};
    zip_source_t* m = zip_source_buffer(z, mime.data(), mime.size(), 0);
    zip_source_t* c = zip_source_function(z, streamed, &content);
    const zip_int64_t mimeAt = m ? zip_file_add(z, "mimetype", m, 0) : -1;
    const zip_int64_t at = c ? zip_file_add(z, "content.xml", c, 0) : -1;
    if (mimeAt < 0 || at < 0 ||
        zip_set_file_compression(z, static_cast<zip_uint64_t>(mimeAt), ZIP_CM_STORE, 0) != 0 ||
        zip_set_file_compression(z, static_cast<zip_uint64_t>(at), ZIP_CM_DEFLATE, 1) != 0 ||
        zip_close(z) != 0) {
        zip_discard(z);
        throw std::runtime_error("cannot write " + path.string());
    }
}

// The XLSX at path with each of its sheet entries given replaced by a row of empty elements
// (or of sparse text) that fills bytes, streamed into the zip: the parse of such a sheet costs
// its elements, or its bytes.
void fillSheetsWithElements(const fs::path& path, const std::vector<std::string>& entries,
                            std::uint64_t bytes, bool elements = true)
{
    int error = 0;
    zip_t* z = zip_open(path.c_str(), 0, &error);
    if (!z) throw std::runtime_error("cannot open " + path.string());
    std::vector<Streamed> sheets(entries.size());
    bool ok = true;
    for (std::size_t k = 0; k < entries.size() && ok; ++k) {
        sheets[k] = {R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/)"
                     R"(main"><sheetData><row r="1">)",
                     bytes, elements, "</row></sheetData></worksheet>"};
        const zip_int64_t at = zip_name_locate(z, entries[k].c_str(), 0);
        zip_source_t* s = zip_source_function(z, streamed, &sheets[k]);
        ok = at >= 0 && s && zip_file_replace(z, static_cast<zip_uint64_t>(at), s, 0) == 0 &&
             zip_set_file_compression(z, static_cast<zip_uint64_t>(at), ZIP_CM_DEFLATE, 1) == 0;
    }
    if (!ok || zip_close(z) != 0) {
        zip_discard(z);
        throw std::runtime_error("cannot write " + path.string());
    }
}

// A zip of n empty stored entries, written by hand: libzip would take long to make it.
void makeManyEntries(const fs::path& path, int n)
{
    // The two parts grow together, because each central record needs the offset of its local
    // header, but the file holds all the local headers first.
    std::string local, central;
    // Appends the low bytes of v, least significant first, as zip stores its numbers: 20000, which
    // is 0x4E20, in two bytes gives 20 4E.
    const auto le = [](std::string& s, std::uint64_t v, int bytes) {
        for (int k = 0; k < bytes; ++k) s += static_cast<char>(v >> (8 * k) & 0xFF);
    };
    for (int k = 0; k < n; ++k) {
        std::string name(1, 'e');
        name += std::to_string(k);
        // Taken before the header is appended, so it is where this entry starts. A local header
        // has 30 bytes before its name, so e0 starts at 0 and e1 at 32.
        const std::size_t offset = local.size();
        local += "PK\x03\x04";
        // Version 10, no flags, method 0 (stored) and no time. The checksum and both sizes are 0,
        // which is right for an entry without data, so the next header follows the name directly.
        le(local, 10, 2), le(local, 0, 2), le(local, 0, 2), le(local, 0, 4);
        le(local, 0, 4), le(local, 0, 4), le(local, 0, 4);
        le(local, name.size(), 2), le(local, 0, 2);
        local += name;
        central += "PK\x01\x02";
        // The central record repeats these fields and adds some that stay 0. Its 46 fixed bytes
        // end with the offset of the local header, and the name follows.
        le(central, 20, 2), le(central, 10, 2), le(central, 0, 2), le(central, 0, 2);
        le(central, 0, 4), le(central, 0, 4), le(central, 0, 4), le(central, 0, 4);
        le(central, name.size(), 2), le(central, 0, 2), le(central, 0, 2), le(central, 0, 2);
        le(central, 0, 2), le(central, 0, 4), le(central, offset, 4);
        central += name;
    }
    std::string end = "PK\x05\x06";
    // The number of entries is given twice, for this disk and in all. The central directory starts
    // where the local headers end, so its offset is the size of local; the last 0 is the length of
    // the comment.
    le(end, 0, 2), le(end, 0, 2), le(end, static_cast<std::uint64_t>(n) & 0xFFFF, 2);
    le(end, static_cast<std::uint64_t>(n) & 0xFFFF, 2);
    le(end, central.size(), 4), le(end, local.size(), 4), le(end, 0, 2);
    // More than 65,535 entries need zip64's end record; n stays below.
    writeFile(path, local + central + end);
}

// The sample household's content.xml with a large transactions sheet before its own sheets,
// as a household's own workbook may have one.
void makeTransactionsOds(const fs::path& path, const fs::path& sample)
{
    int error = 0;
    zip_t* z = zip_open((sample / "household.ods").c_str(), ZIP_RDONLY, &error);
    zip_stat_t st;
    // f is null if any step fails, and st is read below only when f is set, so a failed zip_stat
    // never leaves an unset size in use.
    zip_file_t* f =
        z && zip_stat(z, "content.xml", 0, &st) == 0 ? zip_fopen(z, "content.xml", 0) : nullptr;
    std::string content(f ? st.size : 0, '\0');
    const bool read =
        f && zip_fread(f, content.data(), st.size) == static_cast<zip_int64_t>(st.size);
    // Both are closed before the test that throws, so a bad sample leaves nothing open. The
    // archive was only read, so it is discarded rather than closed.
    if (f) zip_fclose(f);
    if (z) zip_discard(z);
    // The space at the end keeps the search from stopping at table:table-row or another longer
    // name. The new sheet goes in at this place and becomes the first of the workbook.
    const std::size_t at = content.find("<table:table ");
    if (!read || at == std::string::npos) throw std::runtime_error("no sample household.ods");
    std::string rows = R"(<table:table table:name="transactions">)";
    std::mt19937 random(3);
    static const char* payees[] = {"Grocer", "Rent", "Fuel", "Salary", "Chemist", "Bakery"};
    // The size of the text ends the loop, not a number of rows: it stops once the sheet's XML
    // reaches 90 MiB.
    for (int k = 0; rows.size() < (90u << 20); ++k) {
        // The day stays within 1 to 28, so the date exists in every month: k = 30 gives day 3 of
        // month 2, 1995-02-03. After 336 rows the dates start again.
        const int day = 1 + k % 28, month = 1 + k / 28 % 12,
                  cents = static_cast<int>(random() % 100000);
        const std::string date = "1995-" + std::string(month < 10 ? "0" : "") +
                                 std::to_string(month) + "-" + (day < 10 ? "0" : "") +
                                 std::to_string(day);
        const std::string amount = std::to_string(cents / 100) + "." + std::to_string(cents % 100);
        rows +=
            R"(<table:table-row><table:table-cell office:value-type="date" office:date-value=")" +
            date + R"("><text:p>)" + date +
            R"(</text:p></table:table-cell><table:table-cell office:value-type="float" )"
            R"(office:value=")" +
            amount + R"("><text:p>)" + amount +
            R"(</text:p></table:table-cell><table:table-cell office:value-type="string">)"
            R"(<text:p>)" +
            payees[random() % 6] + " " + std::to_string(random() % 1000) +
            "</text:p></table:table-cell></table:table-row>";
    }
    rows += "</table:table>";
    content.insert(at, rows);
    makeZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", true},
                   {"content.xml", content}});
}

// n rows r="1" to r="n", each of the cells given: numbered, they deflate less than a
// hundred times, and are no zip bomb.
std::string numberedRows(const std::string& cells, int n)
{
    std::string out;
    for (int k = 1; k <= n; ++k) out += "<row r=\"" + std::to_string(k) + "\">" + cells + "</row>";
    return out;
}

// Letters at random deflate to little less than 5 bits each, so a long string of them keeps the
// zip's ratio low. The fixed seed gives the same string at every run.
std::string randomLetters(std::size_t n)
{
    std::mt19937 random(5);
    std::string s(n, 'a');
    for (char& c : s) c = static_cast<char>('a' + random() % 26);
    return s;
}

std::string repeated(const std::string& s, int n)
{
    std::string out;
    // n must not be negative, as the cast would ask for an enormous reserve.
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) out += s;
    return out;
}

// The sample's CSV sources in the folder dir, each ending in rows many rows of one cell,
// "Total": a total row is left alone with a note.
void copySourcesEndingInTotals(const fs::path& sample, const fs::path& dir, int rows)
{
    makeFolder(dir);
    for (const fs::directory_entry& e : fs::directory_iterator(sample))
        if (e.path().extension() == ".csv")
            // The series' own cells (some 1,600) leave room for a thousand rows fewer.
            writeFile(dir / e.path().filename(),
                      readFile(e.path()) +
                          repeated("Total\n", e.path().stem() == "series" ? rows - 1000 : rows));
}

} // namespace

std::vector<HostileCase> makeHostileFiles(const fs::path& root, const fs::path& sample)
{
    std::vector<HostileCase> cases;
    // A case: its source written by make into SRC (a path under the case's folder), its data
    // folder made with an old file.
    const auto add = [&](const std::string& name, const std::string& src, bool imports,
                         const std::string& says, const auto& make) {
        const fs::path folder = root / name;
        makeFolder(folder);
        const std::string dir = (folder / "data").string();
        makeFolder(dir);
        writeFile(fs::path(dir) / "inc_me.dat", std::string(140, '\x01'));
        const std::string path = (folder / src).string();
        make(path, dir);
        cases.push_back({name, {"import", path, dir}, path, dir, imports, says});
    };
    const std::string text32k(32767, 'x');
    const std::string stringCell = R"(<table:table-cell office:value-type="string"><text:p>)" +
                                   text32k + "</text:p></table:table-cell>";

    add("ods repeated cells", "w.ods", false, "missing header",
        [&](const std::string& p, const std::string&) {
            makeOds(p,
                    odsSheet("balances-1991",
                             R"(<table:table-row><table:table-cell table:number-columns-repeated=)"
                             R"("16000" office:value-type="string"><text:p>)" +
                                 text32k + "</text:p></table:table-cell></table:table-row>"));
        });
    add("ods repeated rows", "w.ods", false, "more than 8 MiB of text",
        [&](const std::string& p, const std::string&) {
            makeOds(p, odsSheet("balances-1991",
                                R"(<table:table-row table:number-rows-repeated="99999">)" +
                                    stringCell + "</table:table-row>"));
        });
    add("ods long stored value", "w.ods", false, "a cell of more than 32,767 characters",
        [&](const std::string& p, const std::string&) {
            makeOds(p, odsSheet("balances-1991",
                                R"(<table:table-row><table:table-cell office:value-type="string" )"
                                R"(office:string-value=")" +
                                    std::string(40000, 'y') + R"("/></table:table-row>)"));
        });
    add("xlsx long shared string", "w.xlsx", false, "of more than 32,767 characters",
        [&](const std::string& p, const std::string&) {
            makeXlsx(p, "balances-1991", repeated(R"(<row><c t="s"><v>0</v></c></row>)", 60), "",
                     "<si><t>" + std::string(16 << 20, 'z') + "</t></si>");
        });
    add("xlsx shared string in many cells", "w.xlsx", false, "more than 8 MiB of text",
        [&](const std::string& p, const std::string&) {
            makeXlsx(p, "balances-1991",
                     numberedRows(R"(<c t="s"><v>0</v></c><c t="s"><v>0</v></c>)", 100000), "",
                     "<si><t>" + randomLetters(32000) + "</t></si>");
        });
    add("ods distinct names", "w.ods", false, "more than 10,000 distinct",
        [&](const std::string& p, const std::string&) {
            std::string names;
            for (int k = 0; k < 1000000; ++k) names += "<n" + std::to_string(k) + "/>";
            makeOds(p, odsSheet("series", "<table:table-row>" + names + "</table:table-row>"));
        });
    add("xlsx attributes", "w.xlsx", false, "more than 1,000 attributes",
        [&](const std::string& p, const std::string&) {
            std::string attrs;
            for (int k = 0; k < 50000; ++k) attrs += " a" + std::to_string(k) + "=\"\"";
            makeXlsx(p, "balances-1991", "<row" + attrs + "/>");
        });
    // Expat keeps every prefix it has seen, so prefixes count among the distinct names.
    add("ods namespaces", "w.ods", false, "more than 10,000 distinct",
        [&](const std::string& p, const std::string&) {
            std::string declared, used;
            for (int k = 0; k < 30000; ++k)
                declared += " xmlns:p" + std::to_string(k) + "=\"urn:" + std::to_string(k) + "\"";
            for (int k = 0; k < 1000; ++k) used += " p" + std::to_string(k * 29) + ":a=\"1\"";
            makeOds(p, odsSheet("balances-1991",
                                "<table:table-row" + declared + ">" +
                                    repeated("<table:covered-table-cell" + used + "/>", 4000) +
                                    "</table:table-row>"));
        });
    add("ods a namespace on each of a million elements", "w.ods", false,
        "more than 10,000 distinct", [&](const std::string& p, const std::string&) {
            std::string cells;
            for (int k = 0; k < 1000000; ++k)
                cells += "<table:covered-table-cell xmlns:p" + std::to_string(k) + "=\"urn:p\"/>";
            makeOds(p,
                    odsSheet("balances-1991", "<table:table-row>" + cells + "</table:table-row>"));
        });
    add("ods date value with a long tail", "w.ods", false, "is no date of XML Schema",
        [&](const std::string& p, const std::string&) {
            makeOds(p, odsSheet("balances-1991",
                                R"(<table:table-row><table:table-cell office:value-type="date" )"
                                R"(office:date-value="1991-01-01)" +
                                    std::string(1000, '7') + R"("/></table:table-row>)"));
        });
    // Expat's own namespace processing in place of a resolver that kept stale bindings: two
    // elements declare and use the same prefixes, then prefixed elements follow. Read, the
    // sheets reach the rules, which miss their header.
    const std::string declared = R"( xmlns:a="urn:a" xmlns:b="urn:b" xmlns:c="urn:c")"
                                 R"( xmlns:d="urn:d" a:x="1" b:x="1" c:x="1" d:x="1")";
    add("ods prefixes redeclared", "w.ods", false, "missing header",
        [&](const std::string& p, const std::string&) {
            makeOds(p, odsSheet("balances-1991",
                                "<table:table-row" + declared + ">" + number +
                                    "</table:table-row><table:table-row" + declared + ">" + number +
                                    "</table:table-row>" +
                                    repeated("<table:table-row>" + number +
                                                 R"(<table:table-cell office:value-type="string">)"
                                                 R"(<text:p>t</text:p></table:table-cell>)"
                                                 "</table:table-row>",
                                             8)));
        });
    add("xlsx prefixes redeclared", "w.xlsx", false, "missing header",
        [&](const std::string& p, const std::string&) {
            const std::string x =
                R"(xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
            makeXlsx(p, "balances-1991",
                     "<row" + declared + R"(><c><v>1</v></c></row><row)" + declared +
                         R"(><c><v>1</v></c></row>)" +
                         repeated("<x:row " + x + "><x:c><x:v>1</x:v></x:c></x:row>", 8));
        });
    add("ods doctype declarations", "w.ods", false, "a DOCTYPE with declarations of its own",
        [&](const std::string& p, const std::string&) {
            std::string attlist;
            for (int k = 0; k < 30000; ++k) attlist += " d" + std::to_string(k) + " CDATA \"v\"";
            const std::string content =
                R"(<?xml version="1.0"?><!DOCTYPE office:document-content [<!ATTLIST text:p)" +
                attlist + R"(>]><office:document-content/>)";
            makeZip(p, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", true},
                        {"content.xml", content}});
        });
    add("ods external doctype", "w.ods", false, "missing header",
        [&](const std::string& p, const std::string&) {
            makeOds(
                p, odsSheet("balances-1991", "<table:table-row>" + number + "</table:table-row>"),
                false,
                R"(<?xml version="1.0" encoding="UTF-8"?>)"
                R"(<!DOCTYPE manifest:manifest PUBLIC "-//OpenOffice.org//DTD Manifest 1.0//EN" )"
                R"("/nonexistent/Manifest.dtd">)"
                R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:)"
                R"(manifest:1.0"/>)");
        });
    add("zip entries", "w.ods", false, "a zip of 20000 entries, over the 10,000 allowed",
        [&](const std::string& p, const std::string&) { makeManyEntries(p, 20000); });
    // Stored: deflated, the same sheet a thousand times would be a zip bomb by its ratio.
    add("ods sheet names", "w.ods", false, "two sheets for one source",
        [&](const std::string& p, const std::string&) {
            makeOds(p,
                    odsSheet(std::string(900000, 'n'), "") + repeated(odsSheet("series", ""), 1000),
                    true);
        });
    add("xlsx row number", "w.xlsx", false, "no row number",
        [&](const std::string& p, const std::string&) {
            makeXlsx(p, "balances-1991",
                     R"(<row r="100000000000000000000000"><c><v>1</v></c></row>)");
        });
    add("xlsx row below", "w.xlsx", false, "a row out of order",
        [&](const std::string& p, const std::string&) {
            makeXlsx(p, "balances-1991", R"(<row r="5"><c><v>1</v></c></row><row r="3"/>)");
        });
    add("xlsx column past XFD", "w.xlsx", false, "ZZZZ2: a cell past the last column, XFD",
        [&](const std::string& p, const std::string&) {
            makeXlsx(p, "balances-1991", R"(<row r="2"><c r="ZZZZ2"><v>1</v></c></row>)");
        });
    add("xlsx lowercase reference", "w.xlsx", false, "c2: no cell reference",
        [&](const std::string& p, const std::string&) {
            makeXlsx(p, "balances-1991", R"(<row r="2"><c r="c2"><v>1</v></c></row>)");
        });
    add("ods entry past 1 GiB", "w.ods", false, "inflates past the 1 GiB allowed, not read",
        [&](const std::string& p, const std::string&) {
            makeLargeOds(p, "<a>", (1ULL << 30) + 1);
        });
    add("ods transactions sheet", "w.ods", true, "",
        [&](const std::string& p, const std::string&) { makeTransactionsOds(p, sample); });
    add("csv cells in a line", "src", false, "more than 16,384 cells in the line",
        [&](const std::string& p, const std::string&) {
            makeFolder(p);
            writeFile(fs::path(p) / "series.csv", "year" + std::string(1000000, ',') + "\n");
        });
    add("csv header of names", "src", false, "more than 16,384 cells in the line",
        [&](const std::string& p, const std::string&) {
            makeFolder(p);
            std::string header = "year";
            for (int k = 0; k < 200000; ++k) header += ",s" + std::to_string(k % 99999);
            writeFile(fs::path(p) / "series.csv", header.substr(0, 1000000) + "\n");
        });
    add("csv cells in a file", "src", false, "more than 50,000 cells in the file",
        [&](const std::string& p, const std::string&) {
            makeFolder(p);
            writeFile(fs::path(p) / "balances-1991.csv", repeated(",,,,,,,,,,,,,,,x\n", 60000));
        });
    // Twelve sources of 1 MiB of bad lines each: the problems past the first of each file are
    // counted, not kept.
    add("csv twelve floods", "src", false, "more problems in",
        [&](const std::string& p, const std::string&) {
            // Long bad values, so that the files stay within the cells a file may hold.
            const std::string bad(100, 'x');
            makeFolder(p);
            writeFile(fs::path(p) / "series.csv",
                      "year,inc_me\n" + repeated("1966," + bad + "\n", (1 << 20) / 106 - 1));
            for (int year = 1991; year <= 2001; ++year)
                writeFile(fs::path(p) / ("balances-" + std::to_string(year) + ".csv"),
                          "date,husband,wife\n" +
                              repeated(bad + "," + bad + "," + bad + "\n", (1 << 20) / 303 - 1));
        });
    // 30 problems are listed of all twelve, and the rest counted in a line a file.
    cases.back().errBytes = 12 * 1024;
    // Twelve sources ending in 49,000 total rows: a note a row, were the notes not capped
    // as the problems are, and the rows left alone need not be held.
    add("csv twelve total floods", "src", true, "", [&](const std::string& p, const std::string&) {
        copySourcesEndingInTotals(sample, p, 49000);
    });
    cases.back().errBytes = 12 * 1024;
    // The same in a workbook, 32,000 total rows a sheet, within its bound on cells.
    add("xlsx total floods", "w.xlsx", true, "", [&](const std::string& p, const std::string&) {
        const auto text = [](const std::string& t) {
            return R"(<c t="inlineStr"><is><t>)" + t + "</t></is></c>";
        };
        // Numbered, as a spreadsheet writes them: the same row again would be a zip bomb.
        std::string totals;
        for (int row = 3; row < 3 + 32000; ++row)
            totals += "<row r=\"" + std::to_string(row) + "\">" + text("Total") + "</row>";
        std::vector<XlsxSheet> sheets{
            {"series", "<row>" + text("year") + text("taxinc") +
                           "</row><row><c><v>1966</v></c><c><v>1</v></c></row>" + totals}};
        for (int year = 1991; year <= 2001; ++year)
            sheets.push_back({"balances-" + std::to_string(year),
                              "<row>" + text("date") + text("husband") + text("wife") +
                                  "</row><row>" + text(std::to_string(year) + "-01-01") +
                                  "<c><v>1</v></c><c><v>1</v></c></row>" + totals});
        makeXlsxSheets(p, sheets);
    });
    cases.back().errBytes = 12 * 1024;
    // Three read sheets of empty elements, packed sixty times: no bound on sizes breaks, and
    // the parse must end at the bound on elements. At 128 MiB a sheet they hold sixteen times
    // the bound; sheets of nearly 1 GiB (a workbook of 50 MB) cost the tool no more.
    add("xlsx sheets of empty elements", "w.xlsx", false, "XML elements, not read",
        [&](const std::string& p, const std::string&) {
            makeXlsxSheets(p, {{"series", ""}, {"balances-1991", ""}, {"balances-1992", ""}});
            fillSheetsWithElements(p,
                                   {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml",
                                    "xl/worksheets/sheet3.xml"},
                                   128ULL << 20);
        });
    // Two read sheets of 800 MiB of text each, within the bound on an entry: together past
    // the bound on what a workbook's entries inflate to.
    add("xlsx sheets past 1536 MiB in all", "w.xlsx", false, "allowed in all, not read",
        [&](const std::string& p, const std::string&) {
            makeXlsxSheets(p, {{"series", ""}, {"balances-1991", ""}});
            fillSheetsWithElements(p, {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"},
                                   800ULL << 20, false);
        });
    // The most work a workbook may ask for: each of the twelve read sheets just within the
    // bound of 2,000,000 elements an entry (the sheets are well-formed, so each is read),
    // and an ODS whose content.xml is just within its 24,000,000. Read, the rules miss
    // their headers.
    const std::string sheetNames[] = {"series",        "balances-1991", "balances-1992",
                                      "balances-1993", "balances-1994", "balances-1995",
                                      "balances-1996", "balances-1997", "balances-1998",
                                      "balances-1999", "balances-2000", "balances-2001"};
    add("xlsx twelve sheets of elements", "w.xlsx", false, "missing header",
        [&](const std::string& p, const std::string&) {
            std::vector<XlsxSheet> sheets;
            std::vector<std::string> entries;
            for (const std::string& name : sheetNames) {
                sheets.push_back({name, ""});
                entries.push_back("xl/worksheets/sheet" + std::to_string(entries.size() + 1) +
                                  ".xml");
            }
            makeXlsxSheets(p, sheets);
            fillSheetsWithElements(p, entries, 4ULL * 1990000);
        });
    add("ods content of elements", "w.ods", false, "missing header",
        [&](const std::string& p, const std::string&) {
            makeLargeOds(p,
                         R"(<office:document-content xmlns:office="urn:oasis:names:tc:)"
                         R"(opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:)"
                         R"(opendocument:xmlns:table:1.0"><office:body><office:spreadsheet>)"
                         R"(<table:table table:name="series"><table:table-row>)",
                         4ULL * 23990000, true,
                         "</table:table-row></table:table></office:spreadsheet></office:body>"
                         "</office:document-content>");
        });
    // The data folder's own names taken by what the tool never writes.
    const auto folderCase = [&](const std::string& name, const std::string& entry,
                                const std::string& command) {
        const fs::path folder = root / name;
        const std::string dir = (folder / "data").string(), src = (folder / "src").string();
        makeFolder(dir);
        makeFolder(src);
        writeFile(fs::path(dir) / "inc_me.dat", std::string(140, '\x01'));
        writeFile(fs::path(src) / "series.csv", "year,taxinc\n1966,1\n");
        const std::string at = (fs::path(dir) / entry).string();
        if (::mkfifo(at.c_str(), 0600) != 0) throw std::runtime_error("cannot make " + at);
        std::vector<std::string> args{command};
        if (command == "import") args.push_back(src);
        args.push_back(dir);
        if (command == "export") args.push_back(src + "/out");
        cases.push_back({name, args, at, dir, false, "has the name of the tool's"});
    };
    for (const char* command : {"import", "export", "check"})
        folderCase(std::string("journal a FIFO, ") + command, ".hearthledger-data.journal",
                   command);
    folderCase("temporary a FIFO", ".taxinc.dat.hearthledger.tmp", "import");
    {
        // A journal of 2 GB, sparse: read up to its bound, it is no journal the tool wrote,
        // and recovery removes it as it removes any that is not whole.
        const fs::path folder = root / "journal of 2 GB";
        const std::string dir = (folder / "data").string();
        makeFolder(dir);
        const std::string journal = dir + "/.hearthledger-data.journal";
        writeFile(journal, "hearthledger-data journal of an import\n");
        if (::truncate(journal.c_str(), 2LL << 30) != 0)
            throw std::runtime_error("cannot grow " + journal);
        cases.push_back({"journal of 2 GB", {"import", sample.string(), dir}, dir, dir, true, ""});
    }
    return cases;
}

} // namespace hl::test
