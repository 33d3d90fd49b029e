// A balances table: a header "date,husband,wife", then dates of the year in increasing order
// from 1 January with the two balances. A day without a row keeps the day before's.
#include "cell_values.h"
#include "data/writer.h"
#include "dates.h"
#include "import.h"

#include "data/catalogue.h"

namespace hl::tool {
namespace {

// Turns a checked table of dated balances into the bytes of one year's file, a husband and wife
// pair for each day from 1 January to the last row's date. importBalances checks the header and
// hands the rows in order to row, which takes the date from dayOf and the amounts from balance.
// They share one Year, so each row is judged against the one before.
struct Balances {
    std::int32_t husband = 0, wife = 0;
};

// After each accepted date, bytes holds lastDay + 1 pairs and last is the newest of them.
struct Year {
    int year;
    int lastDay = -1; // the day of the row before, -1 before the first row
    Balances last;
    std::string bytes;
};

void record(Year& y, Balances b)
{
    putInt(y.bytes, b.husband);
    putInt(y.bytes, b.wife);
}

// The date of a date cell, or of a text cell in the ISO form; what is wrong otherwise.
std::optional<Date> dateOf(const Cell& c, std::string& what)
{
    if (c.kind == Cell::date) return c.day;
    if (std::optional<std::string> why = unusable(c)) {
        what = *why;
        return {};
    }
    std::optional<Date> d = c.kind == Cell::text ? parseIso(c.value) : std::nullopt;
    if (!d) what = quoted(textOf(c)) + " is not a date of the form YYYY-MM-DD";
    return d;
}

// The day of the row's date, or -1 with what is wrong with it.
int dayOf(const TableRow& row, const Year& y, std::string& what)
{
    const Cell& c = cellAt(row, 0);
    const std::string text = textOf(c);
    std::optional<Date> d = dateOf(c, what);
    // The order counts: a date must exist and lie in this year before its day number means
    // anything against lastDay.
    if (!d)
        return -1;
    else if (!exists(*d))
        what = "there is no date " + text;
    else if (d->year != y.year)
        what = text + " is not in " + std::to_string(y.year);
    else if (y.lastDay < 0 && dayOfYear(*d) != 0)
        what = "the first row must be 1 January (" + isoDate({y.year, 1, 1}) + "), not " + text;
    else if (dayOfYear(*d) <= y.lastDay)
        what = text + " does not come after " + isoDate(dateOfDay(y.year, y.lastDay)) +
               ": dates must increase";
    // An empty what means success, so the caller must pass it in empty.
    return what.empty() ? dayOfYear(*d) : -1;
}

std::optional<std::int32_t> balance(const Table& t, const TableRow& row, int column,
                                    Reading& reading, Problems& problems)
{
    const Cell& c = cellAt(row, column);
    Amount a = amountOf(t, c);
    std::optional<std::string> why = unusable(c);
    if (!why && !a.hundredths)
        why = c.kind == Cell::blank ? "no balance" : quoted(textOf(c)) + ": " + std::string(a.why);
    if (why) {
        problems.in(placeOf(t, row, column), (column == 1 ? "husband: " : "wife: ") + *why);
        return {};
    }
    reading.rounded += a.rounded;
    return a.hundredths;
}

bool wellShaped(const Table& t, const TableRow& r, Problems& problems)
{
    int cells = static_cast<int>(r.cells.size());
    // Where cells are counted, a row of two is refused here; elsewhere a short row goes on to the
    // checks of its cells.
    if (reach(r) <= 3 && (!t.countedCells || cells >= 3)) return true;
    problems.in(placeOf(t, r), std::to_string(std::max(cells < 3 ? cells : 0, reach(r))) +
                                   " cells where 3 are due: date,husband,wife");
    return false;
}

void row(const Table& t, const TableRow& r, Year& y, Reading& reading, Problems& problems)
{
    if (!wellShaped(t, r, problems)) return;
    std::string what;
    int day = dayOf(r, y, what);
    if (day < 0) problems.in(placeOf(t, r, 0), what);
    // Balances are read even after a bad date, so one run reports everything wrong in the row; y
    // then stays at the last good date.
    std::optional<std::int32_t> h = balance(t, r, 1, reading, problems);
    std::optional<std::int32_t> w = balance(t, r, 2, reading, problems);
    if (day < 0) return;
    // Days are counted from 0: after 1 January (0), a row for 4 January (3) first repeats the old
    // pair for days 1 and 2.
    for (int d = y.lastDay + 1; d < day; ++d) record(y, y.last);
    // A refused balance counts as 0 only to keep the days in step; its problem already stops
    // runImport from writing.
    y.last = {h.value_or(0), w.value_or(0)};
    y.lastDay = day;
    record(y, y.last);
}

bool isHeader(const TableRow& r)
{
    return reach(r) == 3 && textOf(cellAt(r, 0)) == "date" && textOf(cellAt(r, 1)) == "husband" &&
           textOf(cellAt(r, 2)) == "wife";
}

} // namespace

void importBalances(const Table& t, int year, Reading& reading, std::vector<OutFile>& out,
                    Problems& problems)
{
    if (t.rows.empty()) {
        problems.in(placeOf(t, TableRow{1, {}}), "missing header: the file is empty");
        return;
    }
    if (!isHeader(t.rows[0])) {
        problems.in(placeOf(t, t.rows[0]),
                    "missing header: the first row must be 'date,husband,wife'");
        return;
    }
    Year y{year, -1, {}, {}};
    for (std::size_t r = 1; r < t.rows.size(); ++r) row(t, t.rows[r], y, reading, problems);
    // The file index counts from the first balance year, so 1992 gives 1.
    out.push_back({balanceFile(year - balanceFirstYear), std::move(y.bytes)});
}

} // namespace hl::tool
