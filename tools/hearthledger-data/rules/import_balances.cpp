// A balances table: a header "date,husband,wife", then dates of the year in increasing order
// from 1 January with the two balances. A day without a row keeps the day before's.
#include "rules/cell_values.h"
#include "rules/import_rules.h"
#include "table/dates.h"

#include "data/catalogue.h"
#include "data/writer.h"

namespace hl::tool {
namespace {

struct Balances {
    std::int32_t husband = 0, wife = 0;
};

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

constexpr std::string_view dateForms = " is not a date (YYYY-MM-DD, D/M/Y, M/D/Y or D.M.Y)";

// The date written as text, in the file's year when its year has two digits; what is wrong
// otherwise. dayFirst reads D/M/Y, else M/D/Y.
std::optional<Date> writtenDate(const std::string& text, int year, bool dayFirst, std::string& what)
{
    std::optional<WrittenDate> w = parseWritten(text);
    if (!w) {
        what = quoted(text) + std::string(dateForms);
        return {};
    }
    if (w->shortYear && w->year != year % 100) {
        what = quoted(text) + ": a two-digit year must be " + std::to_string(year).substr(2) +
               ", for " + std::to_string(year) + "; write other years in full";
        return {};
    }
    int y = w->shortYear ? year : w->year;
    if (w->cut == '-') return Date{y, w->first, w->second};
    if (w->cut == '.' || dayFirst) return Date{y, w->second, w->first};
    return Date{y, w->first, w->second};
}

// The date of a date cell, or of a text cell in a form dates are written in; what is wrong
// otherwise.
std::optional<Date> dateOf(const Cell& c, int year, bool dayFirst, std::string& what)
{
    if (c.kind == Cell::date) return c.day;
    if (std::optional<std::string> why = unusable(c)) {
        what = *why;
        return {};
    }
    if (c.kind == Cell::text) return writtenDate(c.value, year, dayFirst, what);
    what = quoted(textOf(c)) + std::string(dateForms);
    return {};
}

// The day of the row's date, or -1 with what is wrong with it; lastDay is the day of the row
// before, -1 for the first.
int dayOf(const TableRow& row, int year, int lastDay, bool dayFirst, std::string& what)
{
    const Cell& c = cellAt(row, 0);
    const auto text = [&] { return textOf(c); }; // for what is wrong only: a date cell's is made
    std::optional<Date> d = dateOf(c, year, dayFirst, what);
    if (!d)
        return -1;
    else if (!dateExists(*d))
        what = "there is no date " + text();
    else if (d->year != year)
        what = text() + " is not in " + std::to_string(year);
    else if (lastDay < 0 && dayOfYear(*d) != 0)
        what = "the first row must be 1 January (" + isoDate({year, 1, 1}) + "), not " + text();
    else if (dayOfYear(*d) <= lastDay)
        what = text() + " does not come after " + isoDate(dateOfDay(year, lastDay)) +
               ": dates must increase";
    return what.empty() ? dayOfYear(*d) : -1;
}

std::optional<std::int32_t> balance(const Table& t, const TableRow& row, int column,
                                    Reading& reading, Problems& problems)
{
    const Cell& c = cellAt(row, column);
    Amount a = amountOf(t, c);
    std::optional<std::string> why = unusable(c);
    if (!why && !a.hundredths)
        why = isBlank(c) ? "no balance" : quoted(textOf(c)) + ": " + std::string(a.why);
    if (why) {
        problems.in(placeOf(t, row, column), (column == 1 ? "husband: " : "wife: ") + *why);
        return {};
    }
    reading.rounded += a.rounded;
    return a.hundredths;
}

void row(const Table& t, const TableRow& r, Year& y, bool dayFirst, Reading& reading,
         Problems& problems)
{
    if (std::optional<int> cells = cellsOffWidth(t, r, 3)) {
        problems.in(placeOf(t, r),
                    std::to_string(*cells) + " cells where 3 are due: date,husband,wife");
        return;
    }
    std::string what;
    int day = dayOf(r, y.year, y.lastDay, dayFirst, what);
    if (day < 0) problems.in(placeOf(t, r, 0), what);
    std::optional<std::int32_t> h = balance(t, r, 1, reading, problems);
    std::optional<std::int32_t> w = balance(t, r, 2, reading, problems);
    if (day < 0) return;
    for (int d = y.lastDay + 1; d < day; ++d) record(y, y.last);
    y.last = {h.value_or(0), w.value_or(0)};
    y.lastDay = day;
    record(y, y.last);
}

// How many rows, from the first after the header, have dates that are good when read in
// this order: existing, in the year, increasing from 1 January.
std::size_t goodRows(const Table& t, int year, bool dayFirst)
{
    int lastDay = -1;
    std::size_t good = 0;
    for (std::size_t r = 1; r < t.rows.size(); ++r) {
        if (cellsOffWidth(t, t.rows[r], 3)) continue; // a row of the wrong width
        std::string what;
        lastDay = dayOf(t.rows[r], year, lastDay, dayFirst, what);
        if (lastDay < 0) break;
        ++good;
    }
    return good;
}

// The first row whose date reads differently as D/M/Y and as M/D/Y, if any.
const TableRow* twoWays(const Table& t)
{
    for (std::size_t r = 1; r < t.rows.size(); ++r) {
        const Cell& c = cellAt(t.rows[r], 0);
        std::optional<WrittenDate> w = c.kind == Cell::text ? parseWritten(c.value) : std::nullopt;
        if (w && w->cut == '/' && w->first != w->second) return &t.rows[r];
    }
    return nullptr;
}

// Whether dates written with slashes are D/M/Y: as asked, or else the one order under which
// every date of the file is good (the one that reads further when neither is). Nothing, with
// the problem, when both orders fit and give different dates.
std::optional<bool> dayFirstIn(const Table& t, int year, DateOrder order, Problems& problems)
{
    if (order != DateOrder::fromFile) return order == DateOrder::dmy;
    const std::size_t all = t.rows.size() - 1;
    const std::size_t dmy = goodRows(t, year, true), mdy = goodRows(t, year, false);
    const TableRow* r = dmy == all && mdy == all ? twoWays(t) : nullptr;
    if (!r) return dmy >= mdy;
    problems.in(placeOf(t, *r, 0),
                quoted(textOf(cellAt(*r, 0))) +
                    " may be D/M/Y or M/D/Y, and the file's dates fit both: say which with "
                    "import --dates dmy or --dates mdy");
    return {};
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
    std::optional<bool> dayFirst = dayFirstIn(t, year, reading.dates, problems);
    if (!dayFirst) return;
    Year y{year, -1, {}, {}};
    for (std::size_t r = 1; r < t.rows.size(); ++r)
        row(t, t.rows[r], y, *dayFirst, reading, problems);
    out.push_back({balanceFile(year - balanceFirstYear), std::move(y.bytes)});
}

} // namespace hl::tool
