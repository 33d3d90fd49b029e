// The command line: help for the tool and each command, and what a wrong call gets.
#include "tool.h"

#include <gtest/gtest.h>

namespace tooltest {
namespace {

// Runs the tool with help requests and wrong calls and checks where the usage text goes. Each row
// gives the arguments, the exit status and the first line expected. Status 0 also tells the test
// to look for the text on standard output; any other status sends it to the error stream.
struct Call {
    std::vector<std::string> args;
    int status;
    const char* firstLine; // of the standard output for help, of the error stream otherwise
};

const Call calls[] = {
    {{"--help"}, 0, "usage: hearthledger-data import [--dates dmy|mdy] [--decimal ,|.] SRC DIR"},
    {{"-h"}, 0, "usage: hearthledger-data import [--dates dmy|mdy] [--decimal ,|.] SRC DIR"},
    {{"import", "--help"},
     0,
     "usage: hearthledger-data import [--dates dmy|mdy] [--decimal ,|.] SRC DIR"},
    {{"export", "--help"}, 0, "usage: hearthledger-data export DIR SRC|FILE.ods|FILE.xlsx"},
    {{"check", "--help"}, 0, "usage: hearthledger-data check DIR"},
    {{"check", "somewhere", "--help"}, 0, "usage: hearthledger-data check DIR"},
    {{}, 2, "usage: hearthledger-data import [--dates dmy|mdy] [--decimal ,|.] SRC DIR"},
    {{"frobnicate"},
     2,
     "usage: hearthledger-data import [--dates dmy|mdy] [--decimal ,|.] SRC DIR"},
    {{"import", "src"},
     2,
     "usage: hearthledger-data import [--dates dmy|mdy] [--decimal ,|.] SRC DIR"},
    {{"export", "a", "b", "c"}, 2, "usage: hearthledger-data export DIR SRC|FILE.ods|FILE.xlsx"},
    {{"check"}, 2, "usage: hearthledger-data check DIR"},
};

// Only the first line is compared, so the rest of the help can change without touching the table.
// The stream not used for the text must stay empty.
TEST(Command, HelpAndWrongCalls)
{
    for (const Call& c : calls) {
        Outcome r = runTool(c.args);
        std::string shown = c.status == 0 ? r.out : r.err;
        EXPECT_EQ(r.status, c.status) << shown;
        // Without a newline, find gives npos and the whole text is compared.
        EXPECT_EQ(shown.substr(0, shown.find('\n')), c.firstLine);
        EXPECT_EQ(c.status == 0 ? r.err : r.out, "");
    }
}

} // namespace
} // namespace tooltest
