// The names import takes in a source folder: the plain ones, and NAME-series.csv and
// NAME-balances-YYYY.csv as a spreadsheet saves each sheet of a workbook NAME.
#include "tool.h"

#include <gtest/gtest.h>

namespace tooltest {
namespace {

// Mixes prefixed and plain names in one folder, each for a different source, so none of them
// clash. The name before the dash may hold dashes itself, as my-household does.
TEST(SourceNames, SheetsSavedAsNameDashSourceAreTaken)
{
    ScratchFolder s;
    makeFolder(s.path("src"));
    writeFile(s.path("src/household-series.csv"), "year,inc_me\n1966,1\n");
    writeFile(s.path("src/my-household-balances-1991.csv"), "date,husband,wife\n1991-01-01,1,2\n");
    writeFile(s.path("src/balances-1992.csv"), "date,husband,wife\n1992-01-01,3,4\n");
    // Names that only look alike are left alone.
    writeFile(s.path("src/-balances-1993.csv"), "date,husband,wife\n1993-01-01,x,x\n");
    // An "x" is no table, so a file like this taken as a source could not give the result expected
    // below.
    writeFile(s.path("src/household-balances-1994.csv.bak"), "x");
    writeFile(s.path("src/householdbalances-1995.csv"), "x");
    Outcome r = runTool({"import", s.path("src"), s.path("data")});
    ASSERT_EQ(r.status, 0) << r.err;
    // One series column and two years of balances make the 3 files; a look-alike taken in would
    // raise the count or fail the import.
    EXPECT_EQ(r.out, s.path("data") + ": 3 data files written\n");
    EXPECT_EQ(valuesOf(readFile(s.path("data/inc_me.dat"))), std::vector<std::int32_t>{100});
    // Amounts are stored in hundredths, husband before wife, so the row 1,2 gives 100 and 200.
    EXPECT_EQ(valuesOf(readFile(s.path("data/sav1991.dat"))),
              (std::vector<std::int32_t>{100, 200}));
    EXPECT_EQ(valuesOf(readFile(s.path("data/sav1992.dat"))),
              (std::vector<std::int32_t>{300, 400}));
}

// Covers a plain name against a prefixed one, and two different prefixes for the same year.
TEST(SourceNames, TwoFilesForOneSourceAreRefusedNamingBoth)
{
    struct Case {
        const char* first;
        const char* second; // after first in the folder's sorted order
        const char* source;
    };
    // The message names the files in sorted order, so first must sort before second, as
    // "household-" does before "series".
    const Case cases[] = {
        {"household-series.csv", "series.csv", "series.csv"},
        {"a-balances-1991.csv", "b-balances-1991.csv", "balances-1991.csv"},
    };
    for (const Case& c : cases) {
        ScratchFolder s;
        makeFolder(s.path("src"));
        makeFolder(s.path("data"));
        // The data folder starts with a file the import would write, so the snapshot shows an
        // overwrite as well as an addition.
        writeFile(s.path("data/inc_me.dat"), bigEndian({1}));
        const std::string series = "year,inc_me\n1966,1\n";
        const std::string year = "date,husband,wife\n1991-01-01,1,2\n";
        bool isSeries = std::string(c.source) == "series.csv";
        // Both files hold the same valid text, so the clash of names is the one reason to refuse
        // them.
        writeFile(s.path(std::string("src/") + c.first), isSeries ? series : year);
        writeFile(s.path(std::string("src/") + c.second), isSeries ? series : year);
        std::map<std::string, Entry> before = snapshot(s.path("data"));
        Outcome r = runTool({"import", s.path("src"), s.path("data")});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, s.path(std::string("src/") + c.first) + ": and " +
                             s.path(std::string("src/") + c.second) + " are each the source " +
                             c.source + ": keep one\n");
        EXPECT_EQ(snapshot(s.path("data")), before);
    }
}

// The bytes of the text that a terminal would act on: C0 controls but the line feed, DEL, and
// the C1 controls as UTF-8 writes them (CSI is C2 9B).
std::string controlsIn(const std::string& text)
{
    std::string found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        const bool c1 = b == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if ((b < 0x20 && b != '\n') || b == 0x7F || c1) found += std::to_string(i) + " ";
    }
    return found;
}

// A name may hold any byte but '/' and NUL: one that holds ESC, BEL or CSI is printed with
// those bytes escaped as a cell's text is, in the refusals and in the note of the files left
// alone, so that the terminal that shows the line does not obey them.
TEST(SourceNames, ControlBytesInNamesAreEscapedInEveryLine)
{
    struct Case {
        const char* what;
        std::string folder; // the source folder's name
        std::string file;   // a file written in it
        std::string bytes;  // the file's content
        bool imports;
        std::string shown; // what the error stream holds, the name escaped
    };
    const Case cases[] = {
        {"a file left alone, a colour", "src", "\x1b[31mred.csv", "x", true,
         ": files left alone: '\\x1b[31mred.csv'"},
        {"a file left alone, a bell and a CSI", "src",
         "bell\x07\xc2\x9b"
         "2J.csv",
         "x", true, ": files left alone: 'bell\\x07\\xc2\\x9b2J.csv'"},
        {"a refused source in a folder that sets the title", "src\x1b]0;owned\x07",
         "balances-1991.csv", "date,husband,wife\n1991-01-01,x,1\n", false,
         "src\\x1b]0;owned\\x07/balances-1991.csv:2:"},
        {"a folder of no sources", "none\x1b[2J", "notes.txt", "x", false,
         "none\\x1b[2J: no sources"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder s;
        makeFolder(s.path(c.folder));
        if (c.imports) writeFile(s.path(c.folder + "/series.csv"), "year,inc_me\n1966,1\n");
        writeFile(s.path(c.folder + "/" + c.file), c.bytes);
        const Outcome r = runTool({"import", s.path(c.folder), s.path("data\x1b[1m")});
        EXPECT_EQ(r.status, c.imports ? 0 : 2) << r.err;
        EXPECT_EQ(controlsIn(r.err), "") << r.err;
        EXPECT_EQ(controlsIn(r.out), "") << r.out;
        EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
        if (c.imports) {
            EXPECT_EQ(r.out, s.path("data\\x1b[1m") + ": 1 data files written\n");
        }
    }
}

} // namespace
} // namespace tooltest
