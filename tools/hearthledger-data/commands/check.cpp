// The check command. Files are read with the viewer's reader; the scales are judged in both
// views a money page offers (as recorded, and inflation-corrected to year-2000 money),
// since the user can pick either; energy is shown only as recorded.
#include "commands/check.h"

#include "folder/folder.h"
#include "folder/recovery.h"
#include "rules/plot_ranges.h"
#include "table/dates.h"
#include "table/decimal.h"
#include "table/paths.h"
#include "table/shown_text.h"

#include "data/catalogue.h"
#include "data/convert.h"
#include "data/factors.h"
#include "data/reader.h"
#include "data/source_record.h"

#include <array>
#include <cstdio>

namespace hl::tool {
namespace {

// Prints one line for each expected series file and balance file of a folder, then a line of
// totals. For a file, judgeSeries or judgeBalances reads the values, has judgeSize compare the
// byte count with the expected one, and looks for values off the plot, gathering the findings in
// one Verdict. show prints that Verdict and adds its flags to the counts array that runCheck owns.
// The totals and the exit status come from those counts, so they are worked out after the last
// file is shown.
constexpr int drawnYears = seriesLength - 1; // the series plot never draws the year 2000

// kinds stands last so that it equals the number of real kinds and can size the arrays. kindNames
// follows the same order, so a new kind needs its name at the same place.
enum Kind { fine, missing, unreadable, shortFile, longer, outside, kinds };
constexpr std::array<std::string_view, kinds> kindNames{
    "fine", "missing", "unreadable", "short", "longer than read", "outside the scale"};

// The findings for one file. Several kinds can be set together, such as a short file whose present
// values also leave the scale; an empty text means no finding, which show turns into fine.
struct Verdict {
    std::array<bool, kinds> is{};
    std::string text;

    void add(Kind k, const std::string& what)
    {
        is[k] = true;
        text += (text.empty() ? "" : "; ") + what;
    }
};

// Missing, unreadable, short or longer than read: what the size says against expected units.
bool judgeSize(const Held& held, int expected, int unit, std::string_view name, Verdict& v)
{
    if (held.state != Held::read) {
        v.add(held.state == Held::missing ? missing : unreadable,
              held.state == Held::missing      ? "missing"
              : held.state == Held::notRegular ? "not a regular file"
                                               : "unreadable: " + held.why);
        // False stops the caller before it looks at values. A short or longer file gives true, so
        // the values read from it are still judged.
        return false;
    }
    // With 35 values of 4 bytes expected, 138 bytes give whole 34 and rest 2, a short file; 142
    // bytes give whole 35 and rest 2, reported as longer because 142 is over 140.
    long long whole = held.bytes / unit, rest = held.bytes % unit;
    std::string bytes =
        rest ? ", and " + count(rest, "byte") + " of an unfinished " + std::string(name) : "";
    if (whole < expected)
        v.add(shortFile,
              "short: " + std::to_string(whole) + " of " + count(expected, name) + bytes);
    else if (held.bytes > static_cast<long long>(expected) * unit)
        v.add(longer, "longer than read: " + count(whole, name) +
                          (rest ? " and " + count(rest, "byte") : "") + ", of which " +
                          std::to_string(expected) + " are read");
    return true;
}

std::string view(bool corrected) { return corrected ? " inflation-corrected" : " as recorded"; }

// The first scale and view under which value i lies outside, described; empty when none.
std::string seriesOutside(std::int32_t value, int i, const std::vector<Scale>& scales)
{
    for (const Scale& s : scales)
        for (bool corrected : {false, true}) {
            if (corrected && !s.money) continue;
            double f = corrected ? inflationFactors[i] : 1.0;
            // The level is cut toward zero, so a value slightly past an end still counts as
            // inside: the Income scale has low 226 - 266 = -40, and -1024999 / 25000 = -40.99
            // becomes -40.
            std::int64_t level = seriesLevel(value, f, s.divisor);
            if (level >= s.low && level <= s.high) continue;
            std::string unit = s.money ? view(corrected) : " kWh";
            return std::to_string(seriesFirstYear + i) + " at " + formatAmount(toInt(value * f)) +
                   unit + " (" + std::string(s.page) + " shows " + std::string(s.range) + ")";
        }
    return {};
}

Verdict judgeSeries(const std::string& dir, std::string_view name)
{
    Verdict v;
    Held held = readData(inFolder(dir, name), seriesLength);
    if (!judgeSize(held, seriesLength, 4, "value", v)) return v;
    std::vector<Scale> scales = scalesOf(name);
    int out = 0;
    std::string first;
    // The second bound keeps the loop within the values actually read when the file is short.
    for (int i = 0; i < drawnYears && i < static_cast<int>(held.values.size()); ++i) {
        std::string what = seriesOutside(held.values[i], i, scales);
        if (what.empty()) continue;
        // out counts the years outside, while only the earliest description is kept for the line.
        if (!out++) first = what;
    }
    if (out) v.add(outside, "outside the scale in " + count(out, "year") + ", first " + first);
    return v;
}

bool inBalanceScale(std::int64_t level) { return level >= balanceLow && level <= balanceHigh; }

// Which trace of a record lies outside the Balances page's scale in the view of factor f.
std::string recordOutside(std::int32_t husband, std::int32_t wife, double f, bool corrected)
{
    std::int64_t h = toInt(husband * f), w = toInt(wife * f);
    // Each trace is cut to its level before the two are added, so hl + wl can differ from the
    // level of h + w: with a divisor of 100, amounts of 150 and 150 give 1 + 1 = 2, not 3.
    std::int64_t hl = h / balanceDivisor, wl = w / balanceDivisor;
    // "sum" is also the result when both single traces are inside; the test on hl + wl below then
    // decides whether there is a finding. The husband is named even when the wife is outside too.
    std::string who = !inBalanceScale(hl) ? "husband" : !inBalanceScale(wl) ? "wife" : "sum";
    std::int64_t amount = who == "husband" ? h : who == "wife" ? w : h + w;
    if (who == "sum" && inBalanceScale(hl + wl)) return {};
    return who + " at " + formatAmount(amount) + view(corrected);
}

// Judges one year's file of records, each two 4-byte values, husband then wife. That is why 2 *
// days values are asked for while the size is judged in units of 8 bytes.
Verdict judgeBalances(const std::string& dir, int year)
{
    Verdict v;
    int days = balanceDays(year - balanceFirstYear);
    Held held = readData(inFolder(dir, balanceFile(year - balanceFirstYear)), 2 * days);
    if (!judgeSize(held, days, 8, "record", v)) return v;
    double e = factorOf(year - seriesFirstYear);
    int out = 0;
    std::string first;
    for (std::size_t k = 0; k + 1 < held.values.size(); k += 2) {
        std::int32_t h = held.values[k], w = held.values[k + 1];
        std::string what = recordOutside(h, w, 1.0, false);
        // The corrected view is tried only when the recorded one passes and the factor changes the
        // amounts, so a day is counted once at most.
        if (what.empty() && e != 1.0) what = recordOutside(h, w, e, true);
        if (what.empty()) continue;
        // k steps over two values per record, so k / 2 is the day counted from 0: k = 62 is day
        // 31, the 32nd of the year.
        if (!out++) first = isoDate(dateOfDay(year, static_cast<int>(k / 2))) + ": " + what;
    }
    if (out)
        v.add(outside, "outside the scale on " + count(out, "day") + ", first " + first +
                           " (the Balances page shows " + std::string(balanceRange) + ")");
    return v;
}

void show(std::string_view name, Verdict& v, std::array<int, kinds>& counts)
{
    if (v.text.empty()) v.add(fine, "fine");
    // A file with two kinds adds to two counts, so the totals can exceed the number of files.
    for (int k = 0; k < kinds; ++k) counts[k] += v.is[k];
    std::printf("%.*s: %s\n", static_cast<int>(name.size()), name.data(), v.text.c_str());
}

// The folder's source, when it has one: the workbook named and whether it has changed since
// the import; a source record that cannot be read is said to be so. A folder without one
// gets no line.
void showSource(const std::string& dir)
{
    SourceRecord record;
    const SourceRead read = readSourceRecord(dir.c_str(), record);
    if (read == SourceRead::missing) return;
    const std::string name = inFolder(dir, sourceRecordName);
    // An unreadable record is only reported: nothing here reaches the counts, so the exit status
    // does not depend on it.
    if (read != SourceRead::read) {
        const char* why = read == SourceRead::notRegular  ? "not a regular file"
                          : read == SourceRead::tooLong   ? "too long"
                          : read == SourceRead::malformed ? "not a source record"
                                                          : "unreadable";
        printShown(stdout, name + ": " + why);
        return;
    }
    const SourceNow now = sourceNow(record);
    const std::string_view book = record.workbook();
    printShown(stdout, "source: " + std::string(book) + ", " +
                           (now == SourceNow::same      ? "unchanged since the import"
                            : now == SourceNow::changed ? "changed since the import"
                                                        : "gone since the import"));
}

} // namespace

int runCheck(const std::string& dir)
{
    if (!isFolder(dir)) {
        printShown(stderr, dir + ": no such folder");
        return 2;
    }
    Problems problems;
    // Recovery runs before the first read, so that the files are judged after an interrupted set
    // has been dealt with; if it fails, no file is judged.
    if (!recoverFolder(dir, problems)) {
        problems.print();
        return 2;
    }
    showSource(dir);
    std::array<int, kinds> counts{};
    for (std::string_view name : seriesFiles()) {
        Verdict v = judgeSeries(dir, name);
        show(name, v, counts);
    }
    for (int m = 0; m < balanceYears; ++m) {
        Verdict v = judgeBalances(dir, balanceFirstYear + m);
        show(balanceFile(m), v, counts);
    }
    std::string last =
        count(static_cast<long long>(seriesFiles().size()) + balanceYears, "file") + ":";
    for (int k = 0; k < kinds; ++k)
        last += (k ? ", " : " ") + std::to_string(counts[k]) + " " + std::string(kindNames[k]);
    std::printf("%s\n", last.c_str());
    // Only these three kinds make the command fail; longer and outside are left out of the sum on
    // purpose, as they still let every expected value be read.
    return counts[missing] + counts[unreadable] + counts[shortFile] ? 1 : 0;
}

} // namespace hl::tool
