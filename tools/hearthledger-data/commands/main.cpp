// hearthledger-data: makes the viewer's data files from readable sources and back, and
// checks a folder of them. Start reading at main(); each command lives in its own file.
#include "commands/check.h"
#include "commands/export.h"
#include "commands/import.h"
#include "commands/new_workbook.h"
#include "commands/report.h"

#include "data/say.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using hl::say;

// Picks a command from the first argument and hands the rest to its run function, whose result
// becomes the exit status. main looks for a help request before it starts a command, so asking for
// help does no work on files. import has options and goes through importArguments and optionValue;
// export, check and new are checked by argument count, and report receives the raw arguments.
// Wrong arguments to those four print the command's help on the error stream with status 2.
constexpr std::string_view usage =
    "usage: hearthledger-data import [--dates dmy|mdy] [--decimal ,|.] SRC DIR\n"
    "       hearthledger-data export DIR SRC|FILE.ods|FILE.xlsx\n"
    "       hearthledger-data check DIR\n"
    "       hearthledger-data new FILE.ods|FILE.xlsx\n"
    "       hearthledger-data report DIR [PAGE [ITEM]] [--view recorded|corrected|both] [--csv]\n"
    "       hearthledger-data COMMAND --help\n";

// Printed on standard output for --help and on the error stream for wrong arguments. The year
// ranges and file names are plain text here, so a change to the constants behind them does not
// reach this help by itself.
constexpr std::string_view importHelp =
    "usage: hearthledger-data import [--dates dmy|mdy] [--decimal ,|.] SRC DIR\n"
    "Makes the data files in DIR from the sources of SRC: a workbook (.ods or .xlsx)\n"
    "whose sheets series and balances-YYYY hold them, or a folder of CSV sources:\n"
    "  series.csv         header 'year,' and series names (inc_me, incwif, ...), one row\n"
    "                     per year 1966 to 2000; money in currency units, energy in kWh;\n"
    "                     a column may end early, not have gaps\n"
    "  balances-YYYY.csv  header 'date,husband,wife', dates of the year YYYY (1991 to\n"
    "                     2001) in increasing order from 1 January; a day without a row\n"
    "                     keeps the balances of the day before\n"
    "A spreadsheet's NAME-series.csv and NAME-balances-YYYY.csv are taken too. Cells are\n"
    "cut by commas, semicolons, tabs or '|'; a file is UTF-8, UTF-16 with a byte order\n"
    "mark, or else read as Windows-1252. Amounts may have a currency sign, thousands grouping\n"
    "and negatives as -20.07 (or with the minus sign U+2212), (20.07), ($20.07) or\n"
    "$(20.07); a dash beside a currency sign ('$ -', '$-') is 0; they are rounded to the\n"
    "cent. Each file's decimal mark is the one its amounts prove; where none does, the\n"
    "file is refused and --decimal decides.\n"
    "Dates are D/M/Y, M/D/Y or Y/M/D, cut by / - . or '. ', with two- or four-digit\n"
    "years, or with month names: 1-Jan-91, 01 Jan 1991, Jan 1, 1991, 1. Januar 1991.\n"
    "  --dates dmy|mdy    read D/M/Y or M/D/Y dates so; without it each file's own dates\n"
    "                     decide, and a file that fits both is refused\n"
    "  --decimal ,|.      the decimal mark of amounts written as text; without it each\n"
    "                     file's amounts decide, and a file whose amounts contradict\n"
    "                     each other is refused\n"
    "A workbook's cells are taken by their stored type (numbers, dates, formulas' stored\n"
    "values); errors and formulas without a stored value are refused.\n"
    "Every source is checked first: an error is shown as FILE:LINE: what is wrong (for a\n"
    "workbook FILE:SHEET!CELL: what is wrong), the exit status is 2, and nothing in DIR\n"
    "is changed. The files are put in place as one set; every command first finishes or\n"
    "undoes a set an interrupted run left.\n";

// The *.ods and *.xlsx rule described here is decided by workbookTarget, which main also uses to
// accept or refuse the target of new.
constexpr std::string_view exportHelp =
    "usage: hearthledger-data export DIR SRC|FILE.ods|FILE.xlsx\n"
    "Writes the sources that import reads into the folder SRC, from the data files\n"
    "present in DIR: series.csv with a column per series file, and balances-YYYY.csv\n"
    "with a row per day of each balance file. Import of an export gives the same files.\n"
    "A target named *.ods or *.xlsx is one workbook with a sheet per source (series,\n"
    "balances-YYYY): dates shown as YYYY-MM-DD, amounts with two decimals; its import\n"
    "gives the same files too. It is written whole, through a temporary file renamed over\n"
    "FILE, or not at all.\n";

constexpr std::string_view checkHelp =
    "usage: hearthledger-data check DIR\n"
    "Reports every data file the viewer reads from DIR, one line each: missing,\n"
    "unreadable, short, longer than read, values outside the scale of the page that\n"
    "shows them (as recorded or inflation-corrected), or fine; then the counts.\n"
    "Exit status 0 when every file is present and whole, 1 otherwise.\n";

constexpr std::string_view newHelp =
    "usage: hearthledger-data new FILE.ods|FILE.xlsx\n"
    "Writes an empty household workbook to fill in a spreadsheet and import: the sheet\n"
    "series with the years 1966 to 2000 and a column per series (the pages' names above\n"
    "the names import reads), its totals formulas over their items; a sheet\n"
    "balances-YYYY with every date of each year 1991 to 2001; and the key. A file at\n"
    "FILE is never replaced.\n";

// The value of the option name at argv[i], given as "NAME VALUE" or "NAME=VALUE"; i moves
// past it. Nothing when argv[i] is not that option.
std::optional<std::string_view> optionValue(std::string_view name, int argc, char** argv, int& i)
{
    std::string_view a = argv[i];
    // An option standing last has no value to take. It fails this test and the next one, and
    // importArguments then refuses it as an unknown option.
    if (a == name && i + 1 < argc) return argv[++i];
    // The size test comes first, so that a[name.size()] exists. For "--dates=dmy" the name has 7
    // characters, a[7] is '=' and the value starts at 8; "--dates=" gives an empty value, which is
    // a result and not nothing, and the caller refuses it.
    if (a.size() > name.size() && a.substr(0, name.size()) == name && a[name.size()] == '=')
        return a.substr(name.size() + 1);
    return {};
}

// The arguments of import: an optional "--dates dmy|mdy" and "--decimal ,|." (or
// "--dates=..."), and "--cache", then SRC and DIR; false for anything else.
bool importArguments(int argc, char** argv, hl::tool::DateOrder& dates,
                     std::optional<char>& decimalMark, bool& cache, std::vector<std::string>& paths)
{
    // Starts at 2, after the program's name and the command. Options and paths may be mixed in any
    // order, and an option given twice keeps its last value.
    for (int i = 2; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--cache") {
            cache = true; // the viewer's own cache folder, which its import child names so
        } else if (std::optional<std::string_view> value = optionValue("--dates", argc, argv, i)) {
            // Compared as whole strings, so "DMY" or "dm" is refused and not guessed at.
            if (*value != "dmy" && *value != "mdy") return false;
            dates = *value == "dmy" ? hl::tool::DateOrder::dmy : hl::tool::DateOrder::mdy;
        } else if (std::optional<std::string_view> mark = optionValue("--decimal", argc, argv, i)) {
            if (*mark != "," && *mark != ".") return false;
            // The test above leaves only a one-character value, so its first character is the
            // whole mark.
            decimalMark = (*mark)[0];
        } else if (a.substr(0, 1) != "-" || a == "-") {
            // Reached by a lone "-" and by an empty argument as well, since neither counts as an
            // option. A path that begins with '-' has to be written as "./-name".
            paths.emplace_back(a);
        } else {
            return false;
        }
    }
    // Exactly two paths, in the order SRC, DIR; importArguments does not look at whether they
    // exist.
    return paths.size() == 2;
}

int import(int argc, char** argv)
{
    // These defaults stand when the options are absent: the date order is left to each file, and
    // an empty decimalMark means that none was asked for.
    hl::tool::DateOrder dates = hl::tool::DateOrder::fromFile;
    std::optional<char> decimalMark;
    bool cache = false;
    std::vector<std::string> paths;
    if (!importArguments(argc, argv, dates, decimalMark, cache, paths))
        return say(importHelp, stderr, 2);
    return hl::tool::runImport(paths[0], paths[1], dates, decimalMark, cache);
}

// Looks at every argument after the program's name, not just the one after the command, so "import
// a b --help" shows help and imports nothing. It also means that "-h" cannot be passed as a path
// or an option's value.
bool asksHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Without arguments the command is empty, matches none of the names below and ends at the
    // general usage.
    std::string_view command = argc > 1 ? argv[1] : "";
    bool help = asksHelp(argc, argv);
    if (command == "import") return help ? say(importHelp, stdout, 0) : import(argc, argv);
    // argc counts the program and the command too, so 4 means two operands, DIR and the target;
    // check below wants 3 for its single DIR.
    if (command == "export")
        return help        ? say(exportHelp, stdout, 0)
               : argc == 4 ? hl::tool::runExport(argv[2], argv[3])
                           : say(exportHelp, stderr, 2);
    if (command == "check")
        return help        ? say(checkHelp, stdout, 0)
               : argc == 3 ? hl::tool::runCheck(argv[2])
                           : say(checkHelp, stderr, 2);
    // The target's ending is tested before the command runs, so a name that is neither .ods nor
    // .xlsx gets the help and status 2, and no workbook is started.
    if (command == "new")
        return help ? say(newHelp, stdout, 0)
               : argc == 3 && hl::tool::workbookTarget(argv[2]) != hl::tool::WorkbookKind::none
                   ? hl::tool::runNewWorkbook(argv[2])
                   : say(newHelp, stderr, 2);
    // No argument count is tested here, as report takes optional operands and options; runReport
    // gets argc and argv unchanged, with the command still at argv[1].
    if (command == "report")
        return help ? say(hl::tool::reportHelp, stdout, 0) : hl::tool::runReport(argc, argv);
    // An unknown command ends here as well: with --help it prints the usage and gives 0, otherwise
    // the same text goes to the error stream with 2.
    return help ? say(usage, stdout, 0) : say(usage, stderr, 2);
}
