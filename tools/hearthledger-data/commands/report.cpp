// The report command. The figures come from the viewer's own module, read in DIR as the pages
// read them, and are written with its table writer, so that report, copy and screen agree.
#include "commands/report.h"

#include "folder/recovery.h"
#include "table/paths.h"

#include "data/catalogue.h"
#include "data/figures_table.h"
#include "data/page_figures.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace hl::tool {

// Turns the command line into a page, an item, a money view and a table form, then prints one
// table for each page and item that matches. Parsing and the name lookups come first and touch no
// folder, so a wrong call ends before any data is read. The folder is then recovered and made the
// working directory, and only after that are figures read. A page or item left at -1 acts as a
// wildcard in the final loops.
const std::string_view reportHelp =
    "usage: hearthledger-data report DIR [PAGE [ITEM]] [--view recorded|corrected|both] [--csv]\n"
    "Writes the figures of a page in DIR as a table, the same as the viewer copies with\n"
    "Ctrl+C: a heading line 'PAGE: ITEM, VIEW', a line of column names with their units,\n"
    "then a line per year drawn (1967 to 1999) or per day, tab-separated; the Balances\n"
    "page adds an empty line and its four statistics as it prints them. A file that is\n"
    "missing or short gives the lines it has.\n"
    "  PAGE               Balances, Income, Taxation, House, Utilities, Car, Summary,\n"
    "                     Analysis, or its tab's number 0 to 7; without it every page\n"
    "  ITEM               an item's label as its menu shows it (on Balances a year), or\n"
    "                     its number from 0; without it every item of the page\n"
    "  --view             money as recorded, inflation-corrected to year-2000 money (the\n"
    "                     default, as a page opens), or both; the Balances page has no\n"
    "                     view of both and shows it as recorded\n"
    "  --csv              comma-separated, a cell quoted where it holds a comma\n"
    "Tables follow one another, an empty line between two.\n";

namespace {

struct Request {
    std::string dir;
    int tab = -1, item = -1; // -1: every one
    // 0 is recorded, 1 corrected and 2 both, as parse sets them.
    int mode = 1;
    TableForm form = TableForm::text;
};

bool sameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can
    // be.
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) !=
            std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

// A number from 0 below count, or -1.
int indexOf(std::string_view text, int count)
{
    int n = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be the number: with a count of 8, "7" gives 7, while "8", "7x" and an
    // empty text give -1. A number too large for an int sets error and gives -1 too.
    return error == std::errc{} && end == text.data() + text.size() && n >= 0 && n < count ? n : -1;
}

int pageOf(std::string_view text)
{
    for (int t = 0; t < tabCount; ++t)
        if (sameLetters(text, tabName(t))) return t;
    return indexOf(text, tabCount);
}

int itemOf(int tab, std::string_view text)
{
    // Labels are tried before numbers, so a label made of digits, such as a year, is never taken
    // for an index.
    for (int m = 0; m < itemCount(tab); ++m)
        if (sameLetters(text, itemLabel(tab, m))) return m;
    return indexOf(text, itemCount(tab));
}

// DIR, PAGE and ITEM in that order, and the options anywhere; false for anything else.
bool parse(int argc, char** argv, std::vector<std::string_view>& words, Request& r)
{
    // Starts at 2, past the program name and the command word. A repeated option overrides the
    // earlier one.
    for (int i = 2; i < argc; ++i) {
        std::string_view a = argv[i];
        std::string_view view;
        if (a == "--csv") {
            r.form = TableForm::csv;
            continue;
        }
        // A "--view" that is the last argument has no value to take; it falls through to the dash
        // test below and is refused.
        if (a == "--view" && i + 1 < argc)
            view = argv[++i];
        else if (a.substr(0, 7) == "--view=")
            view = a.substr(7);
        else if (a.substr(0, 1) == "-" && a != "-")
            return false;
        else {
            words.push_back(a);
            continue;
        }
        if (view == "recorded")
            r.mode = 0;
        else if (view == "corrected")
            r.mode = 1;
        else if (view == "both")
            r.mode = 2;
        else
            return false;
    }
    // Only the count is checked here; runReport looks the names up.
    return !words.empty() && words.size() <= 3;
}

int refuse(const char* what, std::string_view name)
{
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "report: no %s '%.*s'\n", what, static_cast<int>(name.size()),
                 name.data());
    return 2;
}

void writeTable(int tab, int item, int mode, TableForm form, bool& first)
{
    // Static, so both buffers are reused by each call; two calls must not overlap.
    static PageFigures figures;
    static char text[tableCapacity];
    readPageFigures(tab, item, mode, figures);
    const std::size_t n = writeFiguresTable(figures, form, text);
    if (!first) std::fputs("\n", stdout);
    // The length is capped at the buffer's size, so a larger count from the writer cannot make
    // fwrite read past it.
    std::fwrite(text, 1, n < sizeof text ? n : sizeof text, stdout);
    first = false;
}

} // namespace

int runReport(int argc, char** argv)
{
    Request r;
    std::vector<std::string_view> words;
    if (!parse(argc, argv, words, r)) {
        std::fwrite(reportHelp.data(), 1, reportHelp.size(), stderr);
        return 2;
    }
    r.dir = words[0];
    // A failed lookup also gives -1, the value for every page, so it must be refused here before
    // the loops see it.
    if (words.size() > 1 && (r.tab = pageOf(words[1])) < 0) return refuse("page", words[1]);
    if (words.size() > 2 && (r.item = itemOf(r.tab, words[2])) < 0) return refuse("item", words[2]);
    if (!isFolder(r.dir)) {
        std::fprintf(stderr, "%s: no such folder\n", r.dir.c_str());
        return 2;
    }
    Problems problems;
    // Recovery runs before the chdir, while a relative DIR still resolves from where the command
    // was started.
    if (!recoverFolder(r.dir, problems)) {
        problems.print();
        return 2;
    }
    // The viewer reads its files by name in its working directory; so does the report.
    if (chdir(r.dir.c_str()) != 0) {
        std::fprintf(stderr, "%s: %s\n", r.dir.c_str(), std::strerror(errno));
        return 2;
    }
    bool first = true;
    for (int t = 0; t < tabCount; ++t) {
        if (r.tab >= 0 && t != r.tab) continue;
        for (int m = 0; m < itemCount(t); ++m)
            if (r.item < 0 || m == r.item) writeTable(t, m, r.mode, r.form, first);
    }
    // Output may still be buffered, so a failed write can first show here; it gives 1, apart from
    // the 2 of a refused call.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace hl::tool
