// What a workbook is, asked of both programs: the rule the viewer asks at a drop and the data
// tool asks at an import, over one table of files (workbooks LibreOffice and Gnumeric wrote,
// zips made here, and files that are no workbook), and the data tool's own refusal of each
// file that the rule says is none.
#include "live.h"
#include "support/files.h"
#include "support/scratch.h"
#include "support/workbooks.h"

#include "data/workbook_kind.h"
#include "readers/workbook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using hl::WorkbookKind;

constexpr const char* odsType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr const char* sheetType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";

// [Content_Types].xml naming the part as a spreadsheet's main part.
std::string contentTypes(const std::string& part, const std::string& type = sheetType)
{
    return "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/"
           "2006/content-types\"><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"" +
           part + "\" ContentType=\"" + type + "\"/></Types>";
}

void put16(std::string& b, std::size_t at, unsigned v)
{
    b[at] = static_cast<char>(v & 0xff);
    b[at + 1] = static_cast<char>(v >> 8 & 0xff);
}

std::string le(std::uint64_t v, int bytes)
{
    std::string out;
    for (int k = 0; k < bytes; ++k) out += static_cast<char>(v >> (8 * k) & 0xff);
    return out;
}

std::uint64_t little(const std::string& b, std::size_t at, int bytes)
{
    std::uint64_t v = 0;
    for (int k = bytes; k-- > 0;) v = v << 8 | static_cast<unsigned char>(b[at + k]);
    return v;
}

// The zip (with no archive comment) in zip64's form: a zip64 end record and its locator before
// the end record, whose counts, size and offset then say "in the zip64 record".
std::string asZip64(const std::string& zip)
{
    const std::size_t end = zip.size() - 22;
    const std::uint64_t entries = little(zip, end + 10, 2), size = little(zip, end + 12, 4),
                        offset = little(zip, end + 16, 4);
    std::string out = zip.substr(0, end);
    out += "PK\x06\x06" + le(44, 8) + le(45, 2) + le(45, 2) + le(0, 4) + le(0, 4) + le(entries, 8) +
           le(entries, 8) + le(size, 8) + le(offset, 8);
    out += "PK\x06\x07" + le(0, 4) + le(end, 8) + le(1, 4);
    out += "PK\x05\x06" + le(0, 4) + le(0xFFFF, 2) + le(0xFFFF, 2) + le(0xFFFFFFFF, 4) +
           le(0xFFFFFFFF, 4) + le(0, 2);
    return out;
}

// Gnumeric's ssconvert writes the CSV as the format of the output's extension.
bool gnumeric(const std::string& csv, const std::string& out)
{
    const std::string command = "ssconvert '" + csv + "' '" + out + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

struct Case {
    std::string what, path;
    WorkbookKind kind;
};

class WorkbookRule : public ::testing::Test {
  protected:
    // The table of files, each made in the scratch folder or taken from the fixtures.
    std::vector<Case> files()
    {
        const std::string books = HL_WORKBOOKS, sample = std::string(HL_SAMPLE) + "/household.ods";
        std::vector<Case> cases{
            {"LibreOffice's ODS", sample, WorkbookKind::ods},
            {"LibreOffice's ODS of odd sheets", books + "/odd.ods", WorkbookKind::ods},
            {"LibreOffice's XLSX", books + "/household.xlsx", WorkbookKind::xlsx},
            {"LibreOffice's XLSX of odd sheets", books + "/odd.xlsx", WorkbookKind::xlsx},
        };
        const std::string csv = folder.path("series.csv");
        hl::test::writeFile(csv, "year,inc_me\n1990,100\n");
        for (const char* extension : {"ods", "xlsx"}) {
            const std::string out = folder.path(std::string("gnumeric.") + extension);
            EXPECT_TRUE(gnumeric(csv, out)) << "ssconvert (Debian's gnumeric) cannot write " << out;
            cases.push_back({std::string("Gnumeric's ") + extension, out,
                             extension[0] == 'o' ? WorkbookKind::ods : WorkbookKind::xlsx});
        }
        const auto zip = [&](const std::string& what, const std::vector<hl::test::ZipEntry>& e,
                             WorkbookKind kind) {
            const std::string path = folder.path("zip" + std::to_string(cases.size()));
            hl::test::makeZip(path, e);
            cases.push_back({what, path, kind});
        };
        zip("an ODS, mimetype stored", {{"mimetype", odsType, true}, {"content.xml", "<x/>"}},
            WorkbookKind::ods);
        zip("an ODS, mimetype deflated", {{"mimetype", odsType}, {"content.xml", "<x/>"}},
            WorkbookKind::ods);
        zip("an XLSX whose main part is xl/book.xml",
            {{"[Content_Types].xml", contentTypes("/xl/book.xml")}, {"xl/book.xml", "<w/>"}},
            WorkbookKind::xlsx);
        zip("a macro-enabled template",
            {{"[Content_Types].xml",
              contentTypes("/wb.xml", "application/vnd.ms-excel.template.macroEnabled.main+xml")}},
            WorkbookKind::xlsx);
        zip("a text document's mimetype",
            {{"mimetype", "application/vnd.oasis.opendocument.text", true}}, WorkbookKind::none);
        zip("the ODS template's mimetype", {{"mimetype", std::string(odsType) + "-template"}},
            WorkbookKind::ods);
        zip("the ODS type with more after it", {{"mimetype", std::string(odsType) + "-tabular"}},
            WorkbookKind::none);
        zip("content types naming no spreadsheet",
            {{"[Content_Types].xml", contentTypes("/word/document.xml", "application/xml")}},
            WorkbookKind::none);
        zip("xl/workbook.xml without content types", {{"xl/workbook.xml", "<w/>"}},
            WorkbookKind::none);
        zip("content types that are no XML", {{"[Content_Types].xml", "<Types><Override"}},
            WorkbookKind::none);
        zip("a zip of other things", {{"readme.txt", "hello"}}, WorkbookKind::none);
        // A flat ODS is one XML file whose office:document names the mimetype; the same XML
        // naming a text document is none.
        const auto flat = [&](const std::string& what, const std::string& type, WorkbookKind kind) {
            const std::string path = folder.path("flat" + std::to_string(cases.size()) + ".fods");
            hl::test::writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<office:document xmlns:office=\"urn:oasis:names:tc:"
                                      "opendocument:xmlns:office:1.0\" office:mimetype=\"" +
                                          type + "\"><office:body/></office:document>\n");
            cases.push_back({what, path, kind});
        };
        flat("a flat ODS", std::string(odsType), WorkbookKind::ods);
        flat("a flat text document", "application/vnd.oasis.opendocument.text", WorkbookKind::none);

        // A zip of one stored mimetype of the ODS type, changed where its local header (at 0)
        // or its directory's record says something of it.
        const auto changed = [&](const std::string& what, const auto& change) {
            const std::string path = folder.path("changed" + std::to_string(cases.size()));
            hl::test::makeZip(path, {{"mimetype", odsType, true}});
            std::string b = hl::test::readFile(path);
            const std::size_t record = b.find("PK\x01\x02");
            ASSERT_NE(record, std::string::npos) << what;
            change(b, record);
            hl::test::writeFile(path, b);
            cases.push_back({what, path, WorkbookKind::none});
        };
        changed("a mimetype whose checksum fails", [](std::string& b, std::size_t record) {
            b[14] ^= 1;
            b[record + 16] ^= 1;
        });
        changed("a mimetype marked encrypted", [](std::string& b, std::size_t record) {
            b[6] |= 1;
            b[record + 8] |= 1;
        });
        changed("a local header of another name than its record's",
                [](std::string& b, std::size_t) { b[30 + 7] = 'f'; });
        changed("a local header of another time than its record's",
                [](std::string& b, std::size_t) { b[10] ^= 1; });
        changed("a directory that says it holds two entries", [](std::string& b, std::size_t) {
            put16(b, b.size() - 22 + 8, 2);
            put16(b, b.size() - 22 + 10, 2);
        });

        const std::string whole = hl::test::readFile(sample);
        const auto bytes = [&](const std::string& what, const std::string& b, WorkbookKind kind) {
            const std::string path = folder.path("file" + std::to_string(cases.size()) + ".ods");
            hl::test::writeFile(path, b);
            cases.push_back({what, path, kind});
        };
        bytes("zip64's end record", asZip64(whole), WorkbookKind::ods);
        std::string commented = whole;
        put16(commented, commented.size() - 2, 300);
        bytes("an archive comment", commented + std::string(300, 'c'), WorkbookKind::ods);
        // Bytes that the end record's comment length does not count make the zip
        // inconsistent to libzip's checks: a file cut or joined wrongly, no workbook.
        bytes("bytes after the end record", whole + "extra", WorkbookKind::none);
        bytes("the first half", whole.substr(0, whole.size() / 2), WorkbookKind::none);
        bytes("the end record alone", whole.substr(whole.size() - 22), WorkbookKind::none);
        bytes("an empty zip (its end record alone)", "PK\x05\x06" + std::string(18, '\0'),
              WorkbookKind::none);
        bytes("an empty file", "", WorkbookKind::none);
        bytes("a text file named .ods", "year,inc_me\n1990,100\n", WorkbookKind::none);
        cases.push_back({"a folder", folder.path(""), WorkbookKind::none});
        return cases;
    }

    hl::test::ScratchFolder folder;
};

// The viewer's question at a drop and the data tool's at an import give the kind the file
// has; and for each file that is none, the data tool itself says it is no workbook.
TEST_F(WorkbookRule, BothProgramsAgreeOnEveryFile)
{
    for (const Case& c : files()) {
        EXPECT_EQ(hl::workbookKind(c.path.c_str()), c.kind) << c.what;
        EXPECT_EQ(hl::tool::workbookKind(c.path), c.kind) << c.what;
        if (c.what == "a folder") continue; // to the data tool, a folder of CSV sources
        std::string errors;
        const hl::test::ScratchFolder into;
        (void)livetest::runDataTool({"import", c.path, into.path("")}, &errors);
        const bool refused = errors.find("not a workbook") != std::string::npos ||
                             errors.find("not an ODS or XLSX workbook") != std::string::npos;
        EXPECT_EQ(refused, c.kind == WorkbookKind::none) << c.what << ": " << errors;
    }
}

TEST_F(WorkbookRule, GoesByContentNotName)
{
    const std::string renamed = folder.path("figures.txt");
    std::filesystem::copy_file(std::string(HL_SAMPLE) + "/household.ods", renamed);
    EXPECT_EQ(hl::workbookKind(renamed.c_str()), WorkbookKind::ods);
    const std::string link = folder.path("link.ods");
    ASSERT_EQ(::symlink(renamed.c_str(), link.c_str()), 0);
    EXPECT_EQ(hl::workbookKind(link.c_str()), WorkbookKind::ods) << "a link is its target";
}

TEST_F(WorkbookRule, NeverReadsWhatIsNoRegularFile)
{
    const std::string fifo = folder.path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(hl::workbookKind(fifo.c_str()), WorkbookKind::none) << "a FIFO, which must not block";
    EXPECT_EQ(hl::workbookKind(folder.path("missing.ods").c_str()), WorkbookKind::none);
    EXPECT_EQ(hl::workbookKind("/dev/zero"), WorkbookKind::none);
}

} // namespace
