// Hostile and broken workbooks, made by the tests: each is refused with a message naming the
// file (and the entry or cell), after reading no more than the bounds allow.
#include "read_book.h"
#include "support/files.h"
#include "support/scratch.h"
#include "support/workbooks.h"

#include "readers/workbook.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The refusal of the workbook at path; "read" when it was read.
std::string refusal(const std::string& path)
{
    // A problem noted beside a good read, or a refusal of more or fewer than one line, gets a text
    // of its own. So a test that expects "read" also shows that nothing was complained of, and an
    // empty list is printed rather than indexed.
    const wbtest::Read r = wbtest::read(path);
    if (r.ok) return r.problems.any() ? "read, but said: " + r.problems.lines[0] : "read";
    return r.problems.lines.size() == 1
               ? r.problems.lines[0]
               : "refused with " + testing::PrintToString(r.problems.lines);
}

std::string table(const std::string& rows)
{
    return R"(<table:table table:name="balances-1991">)" + rows + "</table:table>";
}

const std::string number = R"(<table:table-cell office:value-type="float" office:value="1"/>)";

TEST(Hostile, FilesThatAreNoWorkbook)
{
    hl::test::ScratchFolder f;
    const std::string ods = f.path("w.ods");
    // A good workbook comes first: half of its bytes still starts as a zip file does, but lacks
    // the central directory, which a zip keeps at its end.
    hl::test::makeOds(ods, table("<table:table-row>" + number + "</table:table-row>"));
    std::string bytes;
    {
        std::ifstream in(ods, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    hl::test::writeFile(f.path("cut.ods"), bytes.substr(0, bytes.size() / 2));
    hl::test::writeFile(f.path("text.ods"), "date,husband,wife\n");
    // The length 32 is given because the name is 16 letters of two bytes each; without it the
    // string would end at the first zero byte, after the E. The filler puts the name more than 2
    // MiB into the file.
    hl::test::writeFile(f.path("ole.xlsx"),
                        std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest" +
                            std::string(2 << 20, 'x') +
                            std::string("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32));
    hl::test::writeFile(f.path("old.xls"), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) +
                                               std::string("W\0o\0r\0k\0b\0o\0o\0k\0", 16));
    hl::test::makeZip(f.path("plain.zip"), {{"a.txt", "a"}});
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a reader
    // that did so before looking at the file's kind would hang the test.
    ASSERT_EQ(::mkfifo(f.path("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", f.path("zero.ods"));
    std::filesystem::create_directory(f.path("folder.ods"));
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sock = f.path("s");
    // sun_path is a short fixed array. The strict comparison keeps a zero byte after the copied
    // path, since addr starts out zeroed, and a scratch path that is too long stops the test here
    // rather than overrunning the array.
    ASSERT_LT(sock.size(), sizeof(addr.sun_path));
    std::copy(sock.begin(), sock.end(), addr.sun_path);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    {
        std::ofstream big(f.path("big.ods"));
    }
    // One byte past the bound: 64 times 1,048,576, plus 1, is 67,108,865, the figure in the
    // expected message. Setting the size spares the test writing those bytes itself.
    std::filesystem::resize_file(f.path("big.ods"), (64 << 20) + 1);
    const struct {
        std::string name, what;
    } cases[] = {
        {"cut.ods", "a truncated or damaged zip file, not a workbook"},
        {"text.ods", "not a workbook: no zip file (ODS and XLSX files are)"},
        {"ole.xlsx", "an OLE2 compound file: a password-protected workbook (or an old .xls), "
                     "which is not read; save it without a password as .ods or .xlsx"},
        {"old.xls", "an old .xls workbook (an OLE2 compound file), a format not read: open it "
                    "in the spreadsheet and save it as .xlsx or .ods"},
        {"plain.zip", "not an ODS or XLSX workbook: the zip holds no spreadsheet's mimetype nor "
                      "an XLSX workbook part"},
        {"fifo", "a FIFO, not a workbook file"},
        {"zero.ods", "a device, not a workbook file"},
        {"folder.ods", "a folder, not a workbook file"},
        {"s", "a socket, not a workbook file"},
        {"missing.ods", "no such file or folder"},
        {"big.ods", "a workbook of 67108865 bytes, over the 64 MiB allowed"}};
    for (const auto& c : cases) EXPECT_EQ(refusal(f.path(c.name)), f.path(c.name) + ": " + c.what);
    ::close(s);
}

TEST(Hostile, EncryptedOds)
{
    hl::test::ScratchFolder f;
    // The manifest alone says that the content is encrypted; the content.xml beside it is plain
    // XML, so the refusal must come from the encryption-data element.
    const std::string manifest =
        R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">)"
        R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml">)"
        R"(<manifest:encryption-data manifest:checksum-type="SHA1/1K" manifest:checksum="x"/>)"
        R"(</manifest:file-entry></manifest:manifest>)";
    hl::test::makeOds(f.path("e.ods"), table(""), false, manifest);
    EXPECT_EQ(refusal(f.path("e.ods")),
              f.path("e.ods") + ": an encrypted (password-protected) workbook, which is not read; "
                                "save it without a password");
}

// A text of n letters a to p at random: it deflates about twice, so that an entry of it
// passes the bound of 100 times its packed size.
std::string randomLetters(std::size_t n)
{
    std::mt19937 random(1);
    std::string s(n, 'a');
    for (std::size_t k = 0; k < n; k += 8) {
        // One draw of 32 bits serves eight letters, four bits each from the low end: 0x2F gives
        // 15, 2 and six zeros, that is "pcaaaaaa". The inner bound cuts the last group short: n =
        // 10 takes two letters from the second draw.
        const std::uint32_t bits = random();
        for (std::size_t b = 0; b < 8 && k + b < n; ++b)
            s[k + b] = static_cast<char>('a' + (bits >> (4 * b) & 15));
    }
    return s;
}

TEST(Hostile, BombsAndBounds)
{
    hl::test::ScratchFolder f;
    // Each entity is ten of the one before: a is 4 characters, b 40 and i 400,000,000, so the ten
    // uses in the root would come to 4,000,000,000. The expected refusal is for the declarations
    // themselves, which come before any use.
    const std::string laughs =
        R"(<?xml version="1.0"?><!DOCTYPE l [<!ENTITY a "haha"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">)"
        R"(<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">)"
        R"(<!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;"><!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;">)"
        R"(<!ENTITY g "&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;"><!ENTITY h "&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;">)"
        R"(<!ENTITY i "&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;">]><l>&i;&i;&i;&i;&i;&i;&i;&i;&i;&i;</l>)";
    std::string deep;
    for (int k = 0; k < 1000000; ++k) deep += "<a>";
    const std::string mime = "application/vnd.oasis.opendocument.spreadsheet";
    hl::test::makeZip(f.path("laughs.ods"), {{"mimetype", mime, true}, {"content.xml", laughs}});
    // The nested tags are stored, as three bytes repeated a million times would deflate past 100
    // times and be refused as a zip bomb instead.
    hl::test::makeZip(f.path("deep.ods"), {{"mimetype", mime, true}, {"content.xml", deep, true}});
    hl::test::makeZip(f.path("zeros.ods"), {{"mimetype", mime, true},
                                            {"content.xml", "<a>" + std::string(10 << 20, ' ')}});
    // Past the 64 MiB that once bounded an entry, and far within the 1 GiB that does now.
    hl::test::makeZip(
        f.path("large.ods"),
        {{"mimetype", mime, true}, {"content.xml", "<a>" + randomLetters(65 << 20) + "</a>"}});
    // The attribute's quote is never closed, so the tag runs on for 3 MiB, and a reader that kept
    // a tag until its end would have to hold it all.
    hl::test::makeZip(
        f.path("tag.ods"),
        {{"mimetype", mime, true}, {"content.xml", "<a b=\"" + randomLetters(3 << 20), true}});
    hl::test::makeOds(f.path("rows.ods"),
                      table(R"(<table:table-row table:number-rows-repeated="100001">)" + number +
                            "</table:table-row>"));
    // Five cells a row: 80,000 rows make the 400,000 allowed, so row 80,001 is the one named. The
    // 90,000 rows stay below the bound on rows, which would otherwise answer.
    hl::test::makeOds(f.path("cells.ods"),
                      table(R"(<table:table-row table:number-rows-repeated="90000">)" + number +
                            number + number + number + number + "</table:table-row>"));
    // The blank run fills the 16,384 columns A to XFD, and the number after it lands in XFE.
    // Without that number the blanks would pass, as the last test here shows.
    hl::test::makeOds(
        f.path("wide.ods"),
        table(R"(<table:table-row><table:table-cell table:number-columns-repeated="16384"/>)" +
              number + "</table:table-row>"));
    // The bound holds for the shown text of a number, which is not kept, as for a string.
    hl::test::makeOds(f.path("shown.ods"),
                      table(R"(<table:table-row><table:table-cell office:value-type="float" )"
                            R"(office:value="1"><text:p>)" +
                            std::string(32767, '1') + "</text:p><text:p/></table:table-cell>" +
                            "</table:table-row>"),
                      true); // stored: deflated, it would pass 100 times its packed size
    // One letter and 32,767 spaces make 32,768 characters, one too many; it is the count in text:c
    // that matters, not the length of the markup.
    hl::test::makeOds(f.path("spaces.ods"),
                      table("<table:table-row>" + number +
                            R"(<table:table-cell office:value-type="string"><text:p>a<text:s )"
                            R"(text:c="32767"/></text:p></table:table-cell></table:table-row>)"));
    hl::test::makeOds(f.path("none.ods"), R"(<table:table table:name="Sheet1"><table:table-row>)" +
                                              number + "</table:table-row></table:table>");
    // The second name differs by a space in front and a capital, and still counts as the same
    // source; the message quotes both as the workbook writes them.
    hl::test::makeOds(f.path("two.ods"), table("") + R"(<table:table table:name=" Balances-1991">)"
                                                     "</table:table>");
    // large.ods is refused for want of a sheet, which can be said only once its 65 MiB have been
    // read to the end; so that case shows the size being let through.
    const struct {
        std::string name, what;
    } cases[] = {
        {"laughs.ods", ":content.xml: a DOCTYPE with declarations of its own (an internal "
                       "subset), which no spreadsheet writes, not read"},
        {"deep.ods", ":content.xml: elements nested more than 256 deep, not read"},
        {"large.ods", ": no sheet named series or balances-1991 to balances-2001"},
        {"tag.ods", ":content.xml: a tag, comment or declaration of more than 1 MiB, not read"},
        {"rows.ods", ":balances-1991!100001: more than 100,000 rows in the sheet"},
        {"cells.ods", ":balances-1991!80001: more than 400,000 cells in the workbook"},
        {"wide.ods", ":balances-1991!XFE1: a cell past the last column, XFD"},
        {"shown.ods", ":balances-1991!A1: a cell of more than 32,767 characters"},
        {"spaces.ods", ":balances-1991!B1: a cell of more than 32,767 characters"},
        {"none.ods", ": no sheet named series or balances-1991 to balances-2001"},
        {"two.ods", ": two sheets for one source: 'balances-1991' and ' Balances-1991'"}};
    for (const auto& c : cases) EXPECT_EQ(refusal(f.path(c.name)), f.path(c.name) + c.what);
    // The packed size of zeros.ods's content.xml is libzip's to choose: about 10 KiB.
    const std::string zeros = refusal(f.path("zeros.ods"));
    const std::string bomb = f.path("zeros.ods") + ":content.xml: inflates past 100 times its "
                                                   "packed size of ";
    EXPECT_EQ(zeros.substr(0, bomb.size()), bomb);
    EXPECT_TRUE(zeros.ends_with(" bytes: a zip bomb, not read")) << zeros;
}

TEST(Hostile, NamespacesThatAreNotWellFormed)
{
    hl::test::ScratchFolder f;
    const std::string ns = "not well-formed XML at line 1: ";
    // The cases take in turn a prefix never declared, on an attribute and on an element; names
    // with a second or a leading colon; and bindings that XML namespaces forbid, such as
    // undeclaring a prefix or giving a reserved one a new meaning.
    const struct {
        std::string cell, what;
    } cases[] = {
        {R"(<table:table-cell q:value="1"/>)", "unbound prefix"},
        {R"(<q:table-cell/>)", "unbound prefix"},
        {R"(<table:table-cell table:a:b="1"/>)", "not well-formed (invalid token)"},
        {R"(<table:table-cell :b="1"/>)", "not well-formed (invalid token)"},
        {R"(<table:table-cell xmlns:q=""/>)", "must not undeclare prefix"},
        {R"(<table:table-cell xmlns:xml="urn:x"/>)",
         "reserved prefix (xml) must not be undeclared or bound to another namespace name"},
        {R"(<table:table-cell xmlns:xmlns="urn:x"/>)",
         "reserved prefix (xmlns) must not be declared or undeclared"},
        {R"(<table:table-cell xmlns:q="http://www.w3.org/2000/xmlns/"/>)",
         "prefix must not be bound to one of the reserved namespace names"}};
    for (const auto& c : cases) {
        // A sound cell comes before the odd one, and the row is closed properly, so the namespace
        // rule is the one thing broken.
        hl::test::makeOds(f.path("w.ods"),
                          table("<table:table-row>" + number + c.cell + "</table:table-row>"));
        EXPECT_EQ(refusal(f.path("w.ods")), f.path("w.ods") + ":content.xml: " + ns + c.what)
            << c.cell;
    }
    // Declared, the prefixes are fine; xml is bound from the start.
    hl::test::makeOds(f.path("w.ods"),
                      table(R"(<table:table-row xmlns:q="urn:x" xml:id="r1">)" + number +
                            R"(<table:table-cell q:value="1" xml:id="c1"/></table:table-row>)"));
    EXPECT_EQ(refusal(f.path("w.ods")), "read");
}

TEST(Hostile, RefusedWorkbookGivesNoTables)
{
    hl::test::ScratchFolder f;
    // 7919 and 100003 share no factor, so the 100,001 values all differ: 0, 7919, 15838 and so on,
    // with 102947 - 100003 = 2944 for k = 13. The largest product, 791,900,000, fits an int.
    std::string rows;
    // Values that differ, as a real sheet's do: the same cell 100,001 times would deflate
    // past 100 times and be refused as a zip bomb first.
    for (int k = 0; k < 100001; ++k)
        rows += R"(<table:table-row><table:table-cell office:value-type="float" office:value=")" +
                std::to_string(k * 7919 % 100003) + R"("/></table:table-row>)";
    // The series sheet comes first and is sound, yet it must not be handed out when the balances
    // sheet after it is refused.
    hl::test::makeOds(f.path("w.ods"), R"(<table:table table:name="series"><table:table-row>)" +
                                           number + "</table:table-row></table:table>" +
                                           table(rows));
    const wbtest::Read r = wbtest::read(f.path("w.ods"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.problems.lines,
              std::vector<std::string>{f.path("w.ods") + ":balances-1991!A100001: more than "
                                                         "100,000 rows in the sheet"});
    EXPECT_FALSE(r.sources.series);
    EXPECT_FALSE(r.sources.balances[0]);
}

TEST(Hostile, TrailingBlankRowsAndColumnsAreNoRows)
{
    hl::test::ScratchFolder f;
    // The blank rows alone stand for 1,048,575 times 1,024 = 1,073,740,800 cells, far past the
    // bounds, and yet they pass: a blank run matters once something filled follows it, as in
    // wide.ods above.
    hl::test::makeOds(
        f.path("w.ods"),
        table("<table:table-row>" + number +
              R"(<table:table-cell table:number-columns-repeated="1048576"/></table:table-row>)"
              R"(<table:table-row table:number-rows-repeated="1048575">)"
              R"(<table:table-cell table:number-columns-repeated="1024"/></table:table-row>)"));
    EXPECT_EQ(refusal(f.path("w.ods")), "read");
}

} // namespace
