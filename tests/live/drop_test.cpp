// What a drop names: text/uri-list parsed, URIs percent-decoded, and the drops declined.
// GoogleTest before Xlib, whose macros None and Bool are names inside GoogleTest.
#include <gtest/gtest.h>

#include "live.h"
#include "support/files.h"
#include "support/scratch.h"
#include "support/workbooks.h"

#include "app/xdnd.h"
#include "data/workbook_kind.h"

#include <sys/stat.h>

namespace {

using hl::xdnd::Offer;

// Follows a drop from its raw bytes to a decision, one function at a time. percentDecode turns an
// encoded path into bytes or refuses it, parseUriList sorts a whole list into an Offer with a
// decoded path, and decideDrop adds a test of the file itself through a function passed in. The
// tables hold one rule across the last two: a path comes back only with Offer::oneFile and is
// empty with every other offer tested.
TEST(PercentDecode, Table)
{
    struct Case {
        const char* encoded;
        bool ok;
        const char* decoded;
    };
    // Decoding works on single bytes and runs once: %C3%A9 gives the two bytes of a UTF-8 letter,
    // and %25 gives a percent sign that is not read again. An escape needs two hex digits, so
    // "/a%2" fails for its length and "/a%g0" for its digit. %00 is refused, since a NUL would end
    // the path early for any C call.
    const Case cases[] = {
        {"/home/ann/household.ods", true, "/home/ann/household.ods"},
        {"/home/ann/My%20Books/h.ods", true, "/home/ann/My Books/h.ods"},
        {"/a%2fb%2Fc", true, "/a/b/c"},
        {"/caf%C3%A9.ods", true, "/caf\xc3\xa9.ods"},
        {"/%25", true, "/%"},
        {"/100%", false, ""},
        {"/a%2", false, ""},
        {"/a%g0", false, ""},
        {"/a%0g", false, ""},
        {"/a%00b", false, ""},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(hl::xdnd::percentDecode(c.encoded, out), c.ok) << c.encoded;
        // On a refusal the content of out is left open, so callers must go by the result alone.
        if (c.ok) {
            EXPECT_EQ(out, c.decoded) << c.encoded;
        }
    }
}

TEST(UriList, Table)
{
    // The list is a std::string because one case carries a NUL inside its 16 bytes: 13 of URI, CR,
    // LF and the NUL. A plain C string would lose it.
    struct Case {
        std::string list;
        Offer offer;
        const char* path;
    };
    // Blank lines and comments do not count as URIs. The count comes before the kind, so a file
    // URI followed by an http one is severalUris, not notFileUri. The host is compared as a whole
    // and without regard to case: "LocalHost" is local, "localhost.example" is not.
    const Case cases[] = {
        {"file:///home/ann/household.ods\r\n", Offer::oneFile, "/home/ann/household.ods"},
        {"file:///home/ann/household.ods", Offer::oneFile, "/home/ann/household.ods"},
        {"file:///home/ann/household.ods\n", Offer::oneFile, "/home/ann/household.ods"},
        {std::string("file:///a.ods\r\n\0", 16), Offer::oneFile, "/a.ods"},
        {"file://localhost/home/ann/h.ods\r\n", Offer::oneFile, "/home/ann/h.ods"},
        {"FILE://LocalHost/h.ods\r\n", Offer::oneFile, "/h.ods"},
        {"# dropped by a file manager\r\nfile:///My%20Books/h%C3%A9.xlsx\r\n", Offer::oneFile,
         "/My Books/h\xc3\xa9.xlsx"},
        {"\r\n\r\nfile:///a.ods\r\n\r\n", Offer::oneFile, "/a.ods"},
        {"", Offer::noUri, ""},
        {"# only a comment\r\n\r\n", Offer::noUri, ""},
        {"file:///a.ods\r\nfile:///b.ods\r\n", Offer::severalUris, ""},
        {"file:///a.ods\r\nhttp://example.org/b.ods\r\n", Offer::severalUris, ""},
        {"http://example.org/household.ods\r\n", Offer::notFileUri, ""},
        {"trash:///household.ods\r\n", Offer::notFileUri, ""},
        {"/home/ann/household.ods\r\n", Offer::notFileUri, ""},
        {"file:/home/ann/household.ods\r\n", Offer::notFileUri, ""},
        {"file://otherhost/home/ann/h.ods\r\n", Offer::remoteHost, ""},
        {"file://localhost.example/h.ods\r\n", Offer::remoteHost, ""},
        {"file://host\r\n", Offer::malformed, ""},
        {"file:///a%2.ods\r\n", Offer::malformed, ""},
        {"file:///a%00.ods\r\n", Offer::malformed, ""},
        {"file:///a.ods?x=1\r\n", Offer::malformed, ""},
        {"file:///a.ods#sheet\r\n", Offer::malformed, ""},
    };
    for (const Case& c : cases) {
        hl::xdnd::Drop d = hl::xdnd::parseUriList(c.list);
        EXPECT_EQ(d.offer, c.offer) << c.list;
        EXPECT_EQ(d.path, c.path) << c.list;
    }
}

// Any kind other than none counts as a workbook. It is a plain function so that it can be passed
// to decideDrop as the check.
bool isWorkbook(const char* path) { return hl::workbookKind(path) != hl::WorkbookKind::none; }

// The drops the window takes and declines, by what the file at the path is.
TEST(DecideDrop, OnlyOneLocalWorkbook)
{
    hl::test::ScratchFolder folder;
    const std::string text = folder.path("notes.ods"), dir = folder.path("My Books");
    // Text under an .ods name: the extension alone must not get a file accepted.
    hl::test::writeFile(text, "year,inc_me\n");
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    // These paths go into URIs unencoded, so the configured folders must hold no percent sign,
    // question mark or hash.
    const std::string sample = std::string(HL_SAMPLE) + "/household.ods";
    const std::string xlsx = std::string(HL_WORKBOOKS) + "/household.xlsx";
    struct Case {
        std::string list;
        Offer offer;
        std::string path;
    };
    // The several and remote cases use real workbooks that exist on this machine, so they are
    // declined for the form of the list, not for a missing file. The folder is tried with and
    // without its final slash.
    const Case cases[] = {
        {"file://" + sample + "\r\n", Offer::oneFile, sample},
        {"file://localhost" + xlsx + "\r\n", Offer::oneFile, xlsx},
        {"file://" + folder.path("My%20Books") + "\r\n", Offer::notWorkbook, ""},
        {"file://" + folder.path("My%20Books/") + "\r\n", Offer::notWorkbook, ""},
        {"file://" + text + "\r\n", Offer::notWorkbook, ""},
        {"file://" + folder.path("missing.ods") + "\r\n", Offer::notWorkbook, ""},
        {"file://" + sample + "\r\nfile://" + xlsx + "\r\n", Offer::severalUris, ""},
        {"https://example.org/household.ods\r\n", Offer::notFileUri, ""},
        {"file://elsewhere" + sample + "\r\n", Offer::remoteHost, ""},
    };
    for (const Case& c : cases) {
        hl::xdnd::Drop d = hl::xdnd::decideDrop(c.list, isWorkbook);
        EXPECT_EQ(d.offer, c.offer) << c.list;
        EXPECT_EQ(d.path, c.path) << c.list;
    }
    EXPECT_EQ(hl::xdnd::decideDrop("file://" + sample, nullptr).offer, Offer::notWorkbook)
        << "nothing is acceptable without a check";
}

} // namespace
