// fuzz_seeds SAMPLE OUT: writes the seed corpus of every fuzz target into OUT/TARGET/, from
// the sample household's sources in SAMPLE (imported with the data tool's own import) and
// from small fixtures of the edge cases the tests cover: short, long and empty files, values
// at the ends of the 32-bit range, a leap year's extra day, sources the tool must refuse.
#include "scratch.h"
#include "tool_inputs.h"
#include "viewer_input.h"

#include "support/data_files.h"
#include "support/files.h"
#include "support/workbooks.h"

#include "commands/import.h"
#include "data/catalogue.h"
#include "rules/import_rules.h"
#include "table/sources.h"

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

namespace fs = std::filesystem;
using hl::fuzz::Files;

// The ends of the 32-bit range, 2147483647 and -2147483648, which the fixtures below place beside
// ordinary values.
constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();

// The file form of a list of values, so that a fixture can be written as numbers. Bytes that make
// no whole value are appended to the result by the caller.
std::string ints(const std::vector<std::int32_t>& values) { return hl::test::bigEndian(values); }

// The parentheses matter: with braces the vector would hold the two numbers count and v instead of
// count copies of v.
std::string repeat(std::int32_t v, int count) { return ints(std::vector<std::int32_t>(count, v)); }

// count records of a balance file, record k holding (h(k), w(k)).
template <typename Husband, typename Wife> std::string records(int count, Husband h, Wife w)
{
    std::string bytes;
    // The husband's value comes first in each record. With h(k) = 2499 * k and w(k) = -2500 * (k %
    // 7), record 1 is the pair 2499, -2500.
    for (int k = 0; k < count; ++k) bytes += ints({h(k), w(k)});
    return bytes;
}

// Reads every entry of dir as a file, without going into subfolders, so dir must hold files alone.
// The map sorts by name, so the order in which the directory lists them does not reach the seeds.
Files folderFiles(const fs::path& dir)
{
    Files files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename()] = hl::test::readFile(entry.path());
    return files;
}

// Writes one seed, replacing a file of the same name and leaving the others in dir alone. A
// failure ends the whole run with status 2, since a corpus written in part would look complete.
void put(const fs::path& dir, const std::string& name, const std::string& bytes)
{
    fs::create_directories(dir);
    std::FILE* f = std::fopen((dir / name).c_str(), "wb");
    // An empty seed passes, as fwrite then returns 0, which equals the size. The result of fclose
    // counts too: buffered bytes may reach the disk only there, so a full disk can show up as late
    // as the close.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f)) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", (dir / name).c_str());
        std::exit(2);
    }
}

void viewerSeeds(const fs::path& out, const Files& sample)
{
    // Starts at 1 because tab 0 is the Balances tab, whose input holds one year's file and is
    // seeded year by year below. The whole sample can be passed each time, as pageInput takes only
    // the files of the page.
    for (int tab = 1; tab < hl::tabCount; ++tab)
        put(out, "sample-tab" + std::to_string(tab), hl::fuzz::pageInput(tab, 0, sample));
    // Here m is the year's index from 0, as pageInput wants it, while the seed's name carries the
    // calendar year.
    for (int m = 0; m < hl::balanceYears; ++m)
        put(out, "sample-" + std::to_string(hl::balanceFirstYear + m),
            hl::fuzz::pageInput(0, m, sample));
    // Odd lengths and extreme values for the series tabs. The first file is ten values and two
    // stray bytes, 42 bytes in all; the next is empty; gaskwh.dat has 36 values where several
    // neighbours have 35. Each stays under the 255 bytes that pageInput keeps of a series file, so
    // nothing here is cut: 36 values take 144 bytes.
    const Files ends{{"inc_me.dat", repeat(40 * 25000, 10) + "\x01\x02"},
                     {"incwif.dat", ""},
                     {"incwel.dat", repeat(-1, 35)},
                     {"inc_cb.dat", repeat(most, 35)},
                     {"incdla.dat", repeat(least, 35)},
                     {"inctot.dat", ints({most, least, 0, -25000, 24999, most, least, 1})},
                     {"elekwh.dat", repeat(0, 15) + repeat(1000000, 20)},
                     {"gaskwh.dat", repeat(most, 36)},
                     {"utelec.dat", repeat(least, 35)},
                     {"pppd.dat", ints({most, -25, 25 * 240, least})}};
    // One set of files serves all four tabs. A file of the tab's list that is not in the set is
    // written empty when a later one of the list is present.
    for (int tab : {1, 4, 6, 7})
        put(out, "ends-tab" + std::to_string(tab), hl::fuzz::pageInput(tab, 0, ends));
    // Neighbouring records lie the whole 32-bit range apart: even ones hold least and odd ones
    // most, a difference that does not fit in 32 bits itself.
    const auto big = [](int k) { return k % 2 ? most : least; };
    // Falls from 0 to -15000 in steps of 2500 and starts again at 0 with every seventh record.
    const auto overdrawn = [](int k) { return -2500 * (k % 7); };
    const auto rising = [](int k) { return 2499 * k; };
    const auto limit = [](int) { return 5000000; };
    const auto minusOne = [](int) { return -1; };
    // Lengths on both sides of a year's days: 200 records and two stray bytes, 367 for the leap
    // year 1992 (one too many), 366 for the leap year 2000 (exact) and 190 for 2001. The stray
    // bytes need their length of 2 given, because the leading zero byte would otherwise end the
    // string at once.
    const Files years{{"sav1991.dat", records(200, overdrawn, rising) + std::string("\x00\x01", 2)},
                      {"sav1992.dat", records(367, rising, overdrawn)},
                      {"sav2000.dat", records(366, big, big)},
                      {"sav2001.dat", records(190, limit, minusOne)}};
    // Indices from the first year: 0, 1, 9 and 10 are 1991, 1992, 2000 and 2001, the four years
    // that have a file in the set above. Another year added there needs its index here.
    for (int m : {0, 1, 9, 10})
        put(out, "ends-" + std::to_string(hl::balanceFirstYear + m),
            hl::fuzz::pageInput(0, m, years));
}

void sourceSeeds(const fs::path& out, const fs::path& sample)
{
    // Year 0 marks the series source, as in the Source struct.
    put(out, "sample-series",
        hl::fuzz::sourceInput({hl::tool::seriesSource(), 0,
                               hl::test::readFile(sample / "series.csv"),
                               hl::tool::DateOrder::fromFile}));
    // Counts calendar years, unlike viewerSeeds. The name made from the year is both the source
    // the input picks and the file read from the sample, so the sample needs one such file for
    // each year.
    for (int y = hl::balanceFirstYear; y < hl::balanceFirstYear + hl::balanceYears; ++y) {
        const std::string name = hl::tool::balanceSource(y);
        put(out, "sample-" + std::to_string(y),
            hl::fuzz::sourceInput(
                {name, y, hl::test::readFile(sample / name), hl::tool::DateOrder::fromFile}));
    }
    // Each text turns on one point of the format: a repeated or empty column name, a missing year,
    // a short row, an unclosed quote, a byte order mark with CRLF, semicolons with decimal commas.
    // In hundredths, 21474836.47 is 2147483647, the largest value that fits, and 21474836.48 is
    // one more. Add new texts at the end, as the position gives the seed its name.
    const std::vector<std::string> series{
        "",
        "year,inc_me,income\n1966,1,2\n",
        "year,inc_me,inc_me\n",
        "year,inc_me,\n",
        "year,inc_me\n1966,1.234\n",
        "year,inc_me\n1966,1e3\n1967,.5\n",
        "year,inc_me\n1966,21474836.47\n1967,-21474836.48\n1968,21474836.48\n",
        "year,inc_me\n1966,1\n1967,\n1968,3\n",
        "year,inc_me\n1966,1\n1968,2\n",
        "year,inc_me,incwif\n1966,1\n",
        "\xEF\xBB\xBFyear,\"inc_me\",gaskwh\r\n1966,\"12.5\",+3\r\n\r\n1967, -0.07 ,\r\n",
        "year,inc_me\n1966,\"12\n",
        "year,inc_me\n1966,\"1\"\"2\"x\n",
        "year;inc_me;elekwh;;\n1966;\"1.234,567 \xE2\x82\xAC\";3.000,5;;\n;;;;\n1967;(1,00);0\n"};
    for (std::size_t k = 0; k < series.size(); ++k)
        put(out, "fixture-series-" + std::to_string(k),
            hl::fuzz::sourceInput(
                {hl::tool::seriesSource(), 0, series[k], hl::tool::DateOrder::fromFile}));
    // The year of each pair picks the source, and the text is then right or wrong for that year:
    // 29 February stands in both 1993, which has none, and 1992, which does. The literal with the
    // pound sign is split before the 5 because a hex escape takes every hex digit that follows it,
    // so the 5 would join the escape.
    const std::vector<std::pair<int, std::string>> balances{
        {1991, ""},
        {1991, "date,husband,wife\n1991-01-02,1,2\n"},
        {1991, "date,husband,wife\n1991-01-01,1,2\n1991-03-04,1,2\n1991-03-02,1,2\n"},
        {1991, "date,husband,wife\n1991-01-01,1,2\n1992-01-01,1,2\n"},
        {1993, "date,husband,wife\n1993-01-01,1,2\n1993-02-29,1,2\n"},
        {1992, "date,husband,wife\n1992-01-01,-1.5,2\n1992-02-29,3,4\n1992-12-31,5,6\n"},
        {1991, "date,husband,wife\n1991-01-01,,1.00\n1991-1-5,3.141,abc\n"},
        {2000, "date,husband,wife\r\n2000-01-01,\"7\",-21474836.48\r\n2000-12-31,1,1\r\n"},
        {1991, "date;husband;wife\n01/01/1991;\"1.234,56 \xE2\x82\xAC\";(20,07)\n13/01/91;-\xC2\xA3"
               "5;0,125\n"},
        {1994, "date,husband,wife\n1/1/1994,\"$1,234.56\",($20.07)\n1/2/1994,1,2\n"},
        {1995, "date\thusband\twife\n1.1.1995\t1 234,5\t-0,005\n02.01.95\t1\t2\n"}};
    for (std::size_t k = 0; k < balances.size(); ++k) {
        const auto& [year, text] = balances[k];
        put(out, "fixture-balances-" + std::to_string(k),
            hl::fuzz::sourceInput(
                {hl::tool::balanceSource(year), year, text, hl::tool::DateOrder::fromFile}));
    }
    // Dates read in the order asked, which only one of them fits.
    const std::string both = "date,husband,wife\n1/1/1994,1,2\n1/2/1994,3,4\n2/1/1994,5,6\n";
    // Day first, the three dates are 1 January, 1 February and 2 January, which runs backwards;
    // month first, they are 1 January, 2 January and 1 February. The order's number in the name
    // keeps the two seeds apart.
    for (hl::tool::DateOrder order : {hl::tool::DateOrder::dmy, hl::tool::DateOrder::mdy})
        put(out, "fixture-balances-order-" + std::to_string(static_cast<int>(order)),
            hl::fuzz::sourceInput({hl::tool::balanceSource(1994), 1994, both, order}));
}

// Gives each balance file a seed of its own and puts all series files together in one, so that the
// fuzzer has small inputs as well as a full folder to change.
void exportSeeds(const fs::path& out, const Files& sample)
{
    Files series;
    for (const auto& [name, bytes] : sample)
        if (name.rfind("sav", 0) != 0)
            series[name] = bytes;
        else
            put(out, "sample-" + name, hl::fuzz::dataFilesInput({{name, bytes}}));
    put(out, "sample-series", hl::fuzz::dataFilesInput(series));
    // Lengths that match no whole file: 36 values and one byte, three bytes (less than one value),
    // and nothing. The balance files hold odd counts of values, so each ends in half a record: 2 *
    // 367 + 1 = 735 values are 367 records and a husband without a wife.
    const Files odd{{"inc_me.dat", repeat(least, 36) + "\x7F"},
                    {"incwif.dat", "\x01\x02\x03"},
                    {"pppd.dat", ""},
                    {"sav1992.dat", repeat(most, 2 * 367 + 1)},
                    {"sav1991.dat", repeat(-1, 7)},
                    {"sav2001.dat", ""}};
    put(out, "fixture-odd", hl::fuzz::dataFilesInput(odd));
}

// The workbook at from written to to with every entry stored, not deflated: the fuzzer's
// changes then reach the XML itself, not only the deflated stream whose check fails.
bool storedCopy(const fs::path& from, const fs::path& to)
{
    int error = 0;
    zip_t* in = zip_open(from.c_str(), ZIP_RDONLY, &error);
    // Truncating drops the entries of a copy left by an earlier run, which would otherwise stay in
    // the archive. When the input did not open, out stays null and the loop below is skipped.
    zip_t* out = in ? zip_open(to.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    bool ok = out != nullptr;
    const zip_int64_t n = in ? zip_get_num_entries(in, 0) : 0;
    for (zip_int64_t k = 0; ok && k < n; ++k) {
        const auto index = static_cast<zip_uint64_t>(k);
        // Length -1 means up to the end of the entry, and without flags the source gives the
        // uncompressed content. Nothing is read yet: libzip pulls the bytes when the output is
        // closed.
        zip_source_t* src = zip_source_zip(out, in, index, 0, 0, -1);
        const zip_int64_t at = src ? zip_file_add(out, zip_get_name(in, index, 0), src, 0) : -1;
        ok = at >= 0 &&
             zip_set_file_compression(out, static_cast<zip_uint64_t>(at), ZIP_CM_STORE, 0) == 0;
    }
    // The close stands before ok so that it runs even after an entry failed; the function still
    // returns false then. It is also the step that writes the copy, so its result counts.
    ok = out && zip_close(out) == 0 && ok;
    // Only after the close above, which still reads the entries from this archive. Discarding
    // suits it, as it was opened for reading and has no changes to keep.
    if (in) zip_discard(in);
    return ok;
}

void workbookSeeds(const fs::path& out, const fs::path& sample)
{
    std::vector<fs::path> books{sample / "household.ods"};
    for (const auto& entry : fs::directory_iterator(HL_WORKBOOKS))
        if (entry.path().extension() == ".ods" || entry.path().extension() == ".xlsx")
            books.push_back(entry.path());
    fs::create_directories(out);
    for (const fs::path& book : books) {
        // The extension without its dot becomes part of the name, so household.ods gives
        // household-ods and does not overwrite the seed of a household.xlsx.
        const std::string name = book.stem().string() + "-" + book.extension().string().substr(1);
        // The untouched bytes are kept beside the stored copy, so that the corpus also has the
        // compression and zip layout of the real file.
        put(out, "fixture-" + name, hl::test::readFile(book));
        if (!storedCopy(book, out / ("stored-" + name))) {
            std::fprintf(stderr, "fuzz_seeds: cannot copy %s\n", book.c_str());
            std::exit(2);
        }
    }
}

// Small workbooks of the namespace cases the readers must take: prefixes declared and used
// by sibling and nested elements alike (redeclared, rebound to another URI, the default
// namespace changed inside), then prefixed elements after them; and a bare external document
// type, which is passed over.
void namespaceSeeds(const fs::path& out)
{
    const std::string cell = R"(<table:table-cell office:value-type="float" office:value="1"/>)";
    const std::string declared =
        R"(xmlns:a="urn:a" xmlns:b="urn:b" xmlns:c="urn:c" a:x="1" b:x="2" c:x="3")";
    // The first two rows declare the same three prefixes as siblings. The third binds a to another
    // URI, and a nested element binds it back and changes the default namespace; the plain cell
    // after it reads right only if those bindings ended with their element. The last row reaches
    // the table namespace through the prefix t.
    const std::string odsTables =
        R"(<table:table table:name="balances-1991">)"
        R"(<table:table-row )" +
        declared + ">" + cell + "</table:table-row>" + R"(<table:table-row )" + declared + ">" +
        cell + "</table:table-row>" +
        R"(<table:table-row xmlns:a="urn:other"><a:q xmlns:a="urn:a" xmlns="urn:d">)"
        R"(<inner a:x="1"/></a:q>)" +
        cell +
        R"(</table:table-row><t:table-row xmlns:t="urn:oasis:names:tc:opendocument:xmlns:)"
        R"(table:1.0">)" +
        cell + "<text:p/></t:table-row></table:table>";
    // The qualified call is needed, since the variable hides the function's name from here on. The
    // workbooks made here are only the input of storedCopy; the copies alone go to the corpus.
    const fs::path scratch = hl::fuzz::scratch() / "namespace-seeds";
    fs::create_directories(scratch);
    hl::test::makeOds(scratch / "nested.ods", odsTables, true);
    hl::test::makeOds(scratch / "doctype.ods", odsTables, true,
                      R"(<?xml version="1.0" encoding="UTF-8"?>)"
                      R"(<!DOCTYPE manifest:manifest PUBLIC "-//OpenOffice.org//DTD Manifest )"
                      R"(1.0//EN" "Manifest.dtd">)"
                      R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:)"
                      R"(xmlns:manifest:1.0"/>)");
    const std::string row = R"(<c r="A1" t="n"><v>1</v></c>)";
    // The second row's cell uses a prefix declared on the row around it, and the third row writes
    // row, cell and value with the prefix x bound to the spreadsheet namespace.
    hl::test::makeXlsx(scratch / "nested.xlsx", "balances-1991",
                       "<row " + declared + ">" + row + "</row><row " + declared +
                           R"(><c r="A2" a:y="1"><v>2</v></c></row>)" +
                           R"(<x:row xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/)"
                           R"(2006/main"><x:c r="A3"><x:v>3</x:v></x:c></x:row>)");
    for (const char* name : {"nested.ods", "doctype.ods", "nested.xlsx"}) {
        const std::string stem =
            fs::path(name).stem().string() + "-" + fs::path(name).extension().string().substr(1);
        if (!storedCopy(scratch / name, out / ("namespaces-" + stem))) {
            std::fprintf(stderr, "fuzz_seeds: cannot copy %s\n", name);
            std::exit(2);
        }
    }
}

// Sequences of fuzz_xdnd's operations, three bytes each (operation, source slot, argument):
// a whole drop, a source destroyed mid-drag, and an XdndEnter with a type list from no window.
void xdndSeeds(const fs::path& out)
{
    // The target reads whole groups of three and ignores a shorter rest, so each list needs a
    // multiple of three numbers. In an enter's argument the bits from 3 up are the protocol
    // version and bit 0 says that there is a type list: (5 << 3) | 1 is version 5 with a list.
    const auto ops = [](std::initializer_list<int> bytes) {
        std::string s;
        for (int b : bytes) s += static_cast<char>(b);
        return s;
    };
    // 0 make, 1 destroy, 2 enter, 3 position, 4 leave, 5 drop, 6 conversion, 7 elsewhere.
    put(out, "whole-drop", ops({0, 0, 3, 2, 0, (5 << 3) | 1, 3, 0, 1, 6, 0, 0x7, 5, 0, 2}));
    // Slot 1 is made without a type list, and bit 1 of the enter's argument names the URI list in
    // the message itself. The last position comes after the destroy, so it names a window that is
    // gone and must end the drag.
    put(out, "destroyed-mid-drag", ops({0, 1, 0, 2, 1, (5 << 3) | 2, 3, 1, 1, 1, 1, 0, 3, 1, 2}));
    // Slot 2 is never made, so its messages carry an id that belongs to no client.
    put(out, "type-list-from-nowhere", ops({2, 2, (5 << 3) | 1, 3, 2, 1, 5, 2, 1, 7, 3, 0}));
}

// Titles of the kinds a name or a refusal brings: plain, every control the title leaves out
// or replaces, bytes that are no UTF-8, and a text longer than the title's bound.
void titleSeeds(const fs::path& out)
{
    put(out, "plain", "Hearthledger by Quorvane \xE2\x80\x94 household.ods: not a workbook");
    // The zero byte is added as a string of its own because a literal would end at it, losing the
    // text after it.
    put(out, "controls",
        std::string("a\tb\nc\rd\x1B[31m\x7F\xC2\x9B\xC2\x85\xE2\x80\xA8\xE2\x80\xA9") +
            "\xE2\x80\xAE\xE2\x81\xA6\xE2\x81\xA9\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C" +
            std::string(1, '\0') + "end");
    // In order: a byte UTF-8 never uses, an overlong slash, a surrogate, a code point past
    // U+10FFFF, and a three-byte sequence cut after two.
    put(out, "not-utf8", "\xFF\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\xE2\x82");
    put(out, "long", std::string(600, '\xFF'));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds SAMPLE OUT\n");
        return 2;
    }
    const fs::path sample = argv[1], out = argv[2];
    const fs::path imported = hl::fuzz::scratch() / "sample-data";
    // Comes first because the viewer and export targets take data files, which only an import
    // makes; the source and workbook targets take the sample's sources as they are.
    if (hl::tool::runImport(sample, imported) != 0) return 2;
    const Files data = folderFiles(imported);
    viewerSeeds(out / "fuzz_viewer", data);
    sourceSeeds(out / "fuzz_source", sample);
    exportSeeds(out / "fuzz_export", data);
    workbookSeeds(out / "fuzz_workbook", sample);
    // Must follow workbookSeeds, which makes this folder: storedCopy writes into it without
    // creating it.
    namespaceSeeds(out / "fuzz_workbook");
    xdndSeeds(out / "fuzz_xdnd");
    titleSeeds(out / "fuzz_title");
    return 0;
}
