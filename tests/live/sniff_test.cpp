// Workbooks known by their content: the workbooks LibreOffice wrote, and zips and files that
// are no workbook, each made by the test.
#include "live.h"
#include "support/files.h"
#include "support/scratch.h"
#include "support/workbooks.h"

#include "live/sniff.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using hl::live::sniffWorkbook;
using hl::live::WorkbookKind;

constexpr const char* odsType = "application/vnd.oasis.opendocument.spreadsheet";

// The kind says nothing about whether the import will accept the workbook: error.ods is one the
// data tool refuses, and it still counts as an ODS here.
TEST(Sniff, KnowsTheWorkbooksLibreOfficeWrote)
{
    const std::string books = HL_WORKBOOKS;
    struct Case {
        std::string path;
        WorkbookKind kind;
    };
    const Case cases[] = {
        {std::string(HL_SAMPLE) + "/household.ods", WorkbookKind::ods},
        {books + "/error.ods", WorkbookKind::ods},
        {books + "/odd.ods", WorkbookKind::ods},
        {books + "/no-value.ods", WorkbookKind::ods},
        {books + "/locked.ods", WorkbookKind::ods},
        {books + "/household.xlsx", WorkbookKind::xlsx},
        {books + "/error.xlsx", WorkbookKind::xlsx},
        {books + "/odd.xlsx", WorkbookKind::xlsx},
        {books + "/no-value.xlsx", WorkbookKind::xlsx},
    };
    for (const Case& c : cases) EXPECT_EQ(sniffWorkbook(c.path.c_str()), c.kind) << c.path;
}

TEST(Sniff, GoesByContentNotName)
{
    hl::test::ScratchFolder folder;
    const std::string renamed = folder.path("figures.txt");
    std::filesystem::copy_file(std::string(HL_SAMPLE) + "/household.ods", renamed);
    EXPECT_EQ(sniffWorkbook(renamed.c_str()), WorkbookKind::ods);
    const std::string named = folder.path("notes.ods");
    hl::test::writeFile(named, "year,inc_me\n1990,1\n");
    EXPECT_EQ(sniffWorkbook(named.c_str()), WorkbookKind::none);
}

// Builds the smallest zips that lie on either side of the rules. An ODS needs a stored mimetype
// entry with exactly the spreadsheet type, at any place in the zip; an XLSX needs both its content
// types and xl/workbook.xml.
TEST(Sniff, KnowsZipsMadeHere)
{
    const std::string types = "<Types/>";
    struct Case {
        const char* what;
        // The third value of an entry says whether it is stored uncompressed. It decides the
        // deflated case, which has the right name and type and is still no ODS.
        std::vector<hl::test::ZipEntry> entries;
        WorkbookKind kind;
    };
    // The cases that give none are mostly one step from a match: the type with "-template" after
    // it rules out a comparison of the beginning only, and either XLSX part without the other
    // rules out going by a single name.
    const std::vector<Case> cases = {
        {"an ODS, mimetype stored first",
         {{"mimetype", odsType, true}, {"content.xml", "<x/>"}},
         WorkbookKind::ods},
        {"an ODS, mimetype stored later",
         {{"content.xml", "<x/>"}, {"mimetype", odsType, true}},
         WorkbookKind::ods},
        {"an XLSX",
         {{"[Content_Types].xml", types}, {"xl/workbook.xml", "<workbook/>"}},
         WorkbookKind::xlsx},
        {"a zip of other things",
         {{"readme.txt", "hello"}, {"data/a.csv", "1,2"}},
         WorkbookKind::none},
        {"a text document",
         {{"mimetype", "application/vnd.oasis.opendocument.text", true}},
         WorkbookKind::none},
        {"the ODS type with more after it",
         {{"mimetype", std::string(odsType) + "-template", true}},
         WorkbookKind::none},
        {"the ODS type deflated", {{"mimetype", odsType, false}}, WorkbookKind::none},
        {"content types without the workbook part",
         {{"[Content_Types].xml", types}},
         WorkbookKind::none},
        {"the workbook part without content types",
         {{"xl/workbook.xml", "<workbook/>"}},
         WorkbookKind::none},
        {"a word-processing document",
         {{"[Content_Types].xml", types}, {"word/document.xml", "<document/>"}},
         WorkbookKind::none},
        {"an empty zip", {}, WorkbookKind::none},
    };
    for (const Case& c : cases) {
        hl::test::ScratchFolder folder;
        const std::string path = folder.path("book");
        hl::test::makeZip(path, c.entries);
        EXPECT_EQ(sniffWorkbook(path.c_str()), c.kind) << c.what;
    }
}

// The end record is found behind an archive comment, and not in a file cut short.
TEST(Sniff, FindsTheEndRecordAndNothingInAPart)
{
    hl::test::ScratchFolder folder;
    const std::string whole = hl::test::readFile(std::string(HL_SAMPLE) + "/household.ods");
    // Makes sure that the halves and the 22 bytes cut off below are real parts of the archive, and
    // that size() - 22 cannot wrap around.
    ASSERT_GT(whole.size(), 1000u);
    // A comment on the archive: the record's last two bytes give its length.
    std::string commented = whole;
    // 300 is above 255, so both bytes of the length are needed: 300 is 0x012c, stored low byte
    // first as 0x2c, then 0x01.
    const std::string comment(300, 'c');
    // Changing the last two bytes of the file works only because the sample has no archive comment
    // of its own, so the end record is the last thing in it.
    commented[commented.size() - 2] = static_cast<char>(comment.size() & 0xff);
    commented[commented.size() - 1] = static_cast<char>(comment.size() >> 8);
    commented += comment;
    struct Case {
        const char* what;
        std::string bytes;
        WorkbookKind kind;
    };
    // The "extra" case has five bytes after a record that counts none, so the signature alone is
    // not enough. The last half and the record alone do hold a whole end record, 22 bytes long,
    // but the directory offset in it counts from the start of the full archive and no longer leads
    // to the directory.
    const Case cases[] = {
        {"a comment", commented, WorkbookKind::ods},
        {"a comment the length does not count", whole + "extra", WorkbookKind::none},
        {"the first half", whole.substr(0, whole.size() / 2), WorkbookKind::none},
        {"the last half", whole.substr(whole.size() / 2), WorkbookKind::none},
        {"the end record alone", whole.substr(whole.size() - 22), WorkbookKind::none},
        {"an empty file", "", WorkbookKind::none},
        {"a text file", "year,inc_me\n1990,100\n", WorkbookKind::none},
    };
    for (const Case& c : cases) {
        // The cases share one name, so each must replace the former file completely, the empty one
        // included.
        const std::string path = folder.path("cut");
        hl::test::writeFile(path, c.bytes);
        EXPECT_EQ(sniffWorkbook(path.c_str()), c.kind) << c.what;
    }
}

TEST(Sniff, NeverReadsWhatIsNoRegularFile)
{
    hl::test::ScratchFolder folder;
    const std::string fifo = folder.path("fifo");
    // Nobody opens the FIFO for writing, so a plain open for reading would wait for ever and hang
    // the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(sniffWorkbook(fifo.c_str()), WorkbookKind::none) << "a FIFO, which must not block";
    EXPECT_EQ(sniffWorkbook(folder.path("").c_str()), WorkbookKind::none) << "a folder";
    EXPECT_EQ(sniffWorkbook(folder.path("missing.ods").c_str()), WorkbookKind::none);
    // A device that gives zeros without end: looking for its size or its end would lead nowhere,
    // so the type of the file has to decide.
    EXPECT_EQ(sniffWorkbook("/dev/zero"), WorkbookKind::none);
    const std::string link = folder.path("link.ods");
    // Only the target counts, so a workbook kept behind a symbolic link can be used. The source
    // record is stricter and refuses a link.
    ASSERT_EQ(::symlink((std::string(HL_SAMPLE) + "/household.ods").c_str(), link.c_str()), 0);
    EXPECT_EQ(sniffWorkbook(link.c_str()), WorkbookKind::ods) << "a link is its target";
}

} // namespace
