// A balances table: a header "date,husband,wife", then dates of the year in increasing order
// from 1 January with the two balances (or all in decreasing order, as banks list them). A
// day without a row keeps the day before's. A row with a date and no balances is as if it were
// not there, so that the year ends with its last row that holds a balance: a new workbook has
// every date of the year from the start.
#include "readers/date_text.h"
#include "readers/xlsx_dates.h"
#include "rules/cell_values.h"
#include "rules/import_rules.h"
#include "table/dates.h"
#include "table/shown_text.h"

#include "data/catalogue.h"
#include "data/writer.h"

#include <algorithm>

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

// What a date may be written as, its examples in the file's own year, so that each would be
// taken there.
std::string dateForms(int year)
{
    const std::string y = std::to_string(year), yy = y.substr(2);
    return " is not a date (D/M/Y, M/D/Y or Y/M/D, such as 31/1/" + y + ", " + y +
           "-01-31 or 31.1." + yy + ", or with an English month: 31-Jan-" + yy + ", Jan 31, " + y +
           ")";
}

// The header the file must begin with, in its own terms: cut by the file's separator ("date;
// husband;wife" in a file cut by semicolons), a tab said in words; cut by commas in a sheet
// and in a file whose lines hold no separator. Quoted as the header of a missing-header
// message is, or bare as a row's count of cells names it.
std::string headerIn(const Table& t, bool quote)
{
    const std::string q = quote ? "'" : "";
    if (t.separator == '\t')
        return q + "date" + q + ", " + q + "husband" + q + " and " + q + "wife" + q +
               ", cut by tabs";
    const std::string sep(1, t.separator ? t.separator : ',');
    return q + "date" + sep + "husband" + sep + "wife" + q;
}

constexpr std::string_view monthForms =
    " is not a date: months are named in English, German, French, Spanish, Italian, Dutch, "
    "Portuguese, Danish, Swedish, Norwegian or Polish, as Jan, January, Januar or janv.";

// Whether the text holds both digits and letters: a date whose month is named, where a name
// not in English is the likely fault.
bool namesAMonth(std::string_view text)
{
    bool digits = false, letters = false;
    for (char c : text) {
        digits = digits || (c >= '0' && c <= '9');
        letters = letters || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    }
    return digits && letters;
}

// The date written as text, in the file's year when its year has two digits, read in the
// order given where its form does not fix one; what is wrong otherwise.
std::optional<Date> writtenDate(const std::string& text, int year, PartOrder order,
                                std::string& what)
{
    std::optional<DateText> written = readDateText(text, year);
    if (!written && text.size() > 1 && text.find_first_not_of('#') == std::string::npos) {
        // What a spreadsheet shows, and saves "as shown", of a date too wide for its column.
        what = quoted(text) + ": the date column was too narrow when the file was saved: widen "
                              "it in the spreadsheet and save again";
        return {};
    }
    if (!written) {
        what = quoted(text) + (namesAMonth(text) ? std::string(monthForms) : dateForms(year));
        return {};
    }
    if (written->otherShortYear) {
        what = quoted(text) + ": a two-digit year must be " + std::to_string(year).substr(2) +
               ", for " + std::to_string(year) + "; write other years in full";
        return {};
    }
    std::optional<Date> d = dateIn(*written, order);
    if (!d) what = "there is no date " + shownText(text);
    return d;
}

// The date of a date cell, or of a text cell in a form dates are written in; what is wrong
// otherwise.
std::optional<Date> dateOf(const Cell& c, int year, PartOrder order, std::string& what)
{
    if (c.kind == Cell::date) return c.day;
    if (std::optional<std::string> why = unusable(c)) {
        what = *why;
        return {};
    }
    if (c.kind == Cell::text) return writtenDate(c.value, year, order, what);
    what = quoted(textOf(c)) + dateForms(year);
    return {};
}

// The row's date as read: its day of the year, -1 when it has none in the year, and what is
// wrong with it (empty when it is good). lastDay is the day of the latest row before whose
// date was read, -1 for none; only the first row must be 1 January, so that each row is told
// what is wrong with its own date.
struct RowDay {
    int day = -1;
    std::string what;
};

RowDay dayOf(const TableRow& row, int year, bool first, int lastDay, PartOrder order)
{
    const Cell& c = cellAt(row, 0);
    // For what is wrong only: a date cell's is made.
    const auto text = [&] { return shownText(textOf(c)); };
    RowDay r;
    std::optional<Date> d = dateOf(c, year, order, r.what);
    if (!d) return r;
    if (!dateExists(*d)) {
        r.what = "there is no date " + text();
        return r;
    }
    if (d->year != year) {
        r.what = text() + " is not in " + std::to_string(year);
        return r;
    }
    r.day = dayOfYear(*d);
    if (first && r.day != 0)
        r.what = "the first row must be 1 January (" + isoDate({year, 1, 1}) + "), not " + text();
    else if (r.day == lastDay)
        r.what = text() + ": a second row for " + isoDate(dateOfDay(year, lastDay)) +
                 ": one row per day (the day's last balance)";
    else if (r.day <= lastDay)
        r.what = text() + " does not come after " + isoDate(dateOfDay(year, lastDay)) +
                 ": dates must increase";
    return r;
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

void row(const Table& t, const TableRow& r, bool first, Year& y, PartOrder order, Reading& reading,
         Problems& problems)
{
    if (std::optional<int> cells = cellsOffWidth(t, r, 3)) {
        problems.in(placeOf(t, r),
                    std::to_string(*cells) + " cells where 3 are due: " + headerIn(t, false));
        return;
    }
    const RowDay day = dayOf(r, y.year, first, y.lastDay, order);
    if (!day.what.empty()) problems.in(placeOf(t, r, 0), day.what);
    std::optional<std::int32_t> h = balance(t, r, 1, reading, problems);
    std::optional<std::int32_t> w = balance(t, r, 2, reading, problems);
    if (!day.what.empty()) {
        // The file is refused; the rows after are checked against the latest date read.
        y.lastDay = std::max(y.lastDay, day.day);
        return;
    }
    for (int d = y.lastDay + 1; d < day.day; ++d) record(y, y.last);
    y.last = {h.value_or(0), w.value_or(0)};
    y.lastDay = day.day;
    record(y, y.last);
}

// A row of a date alone, both balances empty: as if absent. A CSV line with fewer cells
// than the header is not one; it lacks cells.
bool heldBack(const Table& t, const TableRow& r)
{
    return reach(r) <= 1 && !cellsOffWidth(t, r, 3);
}

// How many rows, from the first after the header, have dates that are good when read in
// this order: existing, in the year, increasing from 1 January.
std::size_t goodRows(const Table& t, int year, PartOrder order)
{
    int lastDay = -1;
    std::size_t good = 0;
    for (std::size_t r = 1; r < t.rows.size(); ++r) {
        if (cellsOffWidth(t, t.rows[r], 3) || heldBack(t, t.rows[r]))
            continue; // a row of the wrong width, or one as if absent
        const RowDay day = dayOf(t.rows[r], year, lastDay < 0, lastDay, order);
        if (!day.what.empty()) break;
        lastDay = day.day;
        ++good;
    }
    return good;
}

// The first row whose date reads differently as D/M/Y and as M/D/Y, if any.
const TableRow* twoWays(const Table& t, int year)
{
    for (std::size_t r = 1; r < t.rows.size(); ++r) {
        const Cell& c = cellAt(t.rows[r], 0);
        if (c.kind != Cell::text || heldBack(t, t.rows[r])) continue;
        std::optional<DateText> d = readDateText(c.value, year);
        if (!d || d->fixedOrder) continue;
        const auto& dmy = d->readings[static_cast<std::size_t>(PartOrder::dmy)];
        const auto& mdy = d->readings[static_cast<std::size_t>(PartOrder::mdy)];
        if (dmy && mdy && (dmy->month != mdy->month || dmy->day != mdy->day)) return &t.rows[r];
    }
    return nullptr;
}

// The order of the file's all-numeric dates with the year last, D/M/Y or M/D/Y: as asked,
// or else the one under which every date of the file is good (the one that reads further
// when neither is, said first when some date reads both ways). Nothing, with the problem,
// when both orders fit and give different dates.
std::optional<PartOrder> orderIn(const Table& t, int year, DateOrder order, Problems& problems)
{
    if (order != DateOrder::fromFile)
        return order == DateOrder::dmy ? PartOrder::dmy : PartOrder::mdy;
    const std::size_t all = static_cast<std::size_t>(std::count_if(
        t.rows.begin() + 1, t.rows.end(), [&](const TableRow& r) { return !heldBack(t, r); }));
    const std::size_t dmy = goodRows(t, year, PartOrder::dmy);
    const std::size_t mdy = goodRows(t, year, PartOrder::mdy);
    const TableRow* r = dmy == all && mdy == all ? twoWays(t, year) : nullptr;
    if (!r && dmy != all && mdy != all && twoWays(t, year))
        // Neither order fits: the rule the row's problems follow from is said once, first.
        problems.in(t.file, "neither D/M/Y nor M/D/Y fits all the dates, increasing from 1 "
                            "January (D/M/Y fits the first " +
                                count(static_cast<long long>(dmy), "row") + ", M/D/Y the first " +
                                std::to_string(mdy) + "): they are read as " +
                                (dmy >= mdy ? "D/M/Y" : "M/D/Y") +
                                "; say which with import --dates dmy or --dates mdy");
    if (!r) return dmy >= mdy ? PartOrder::dmy : PartOrder::mdy;
    problems.in(placeOf(t, *r, 0),
                quoted(textOf(cellAt(*r, 0))) +
                    " may be D/M/Y or M/D/Y, and the file's dates fit both: say which with "
                    "import --dates dmy or --dates mdy");
    return {};
}

// The day of a workbook's date column cell that holds a serial number as a number without a
// date format, or as text under the format "@" (digits only); none for any other cell.
std::optional<Date> serialDay(const Cell& c)
{
    if (c.kind != Cell::number && (c.kind != Cell::text || c.value.empty() ||
                                   c.value.find_first_not_of("0123456789") != std::string::npos))
        return {};
    return serialDate(c.value, false);
}

// The table with the date column's serial numbers as the days they are, when every row has
// one and each is a day of the year: a sheet whose dates lost their format, or were typed
// under "@". Said in a note; nothing for a CSV file, or where any is not such a day.
std::optional<Table> withSerialDays(const Table& t, int year, Problems& problems)
{
    if (t.sheet.empty() || t.rows.size() < 2) return {};
    for (std::size_t r = 1; r < t.rows.size(); ++r) {
        std::optional<Date> d = serialDay(cellAt(t.rows[r], 0));
        if (!d || d->year != year) return {};
    }
    std::optional<Table> out = t;
    for (std::size_t r = 1; r < out->rows.size(); ++r)
        for (Cell& c : out->rows[r].cells)
            if (c.column == 0) {
                c.day = *serialDay(c);
                c.kind = Cell::date;
            }
    problems.note(placeOf(t, t.rows[1], 0) +
                  ": the dates are numbers without a date format: read as the days they count");
    return out;
}

// Whether two rows hold the same cells, kind and value alike.
bool sameCells(const TableRow& a, const TableRow& b)
{
    return std::equal(a.cells.begin(), a.cells.end(), b.cells.begin(), b.cells.end(),
                      [](const Cell& x, const Cell& y) {
                          return x.kind == y.kind && x.value == y.value && x.column == y.column &&
                                 x.span == y.span && x.day.year == y.day.year &&
                                 x.day.month == y.day.month && x.day.day == y.day.day;
                      });
}

// Whether the rows' dates, read in the order given, lie in the year and never increase, the
// last before the first: a bank's statement, newest first.
bool newestFirst(const Table& t, int year, PartOrder order)
{
    std::vector<int> days;
    for (std::size_t r = 1; r < t.rows.size(); ++r) {
        if (cellsOffWidth(t, t.rows[r], 3)) return false;
        std::string what;
        std::optional<Date> d = dateOf(cellAt(t.rows[r], 0), year, order, what);
        if (!d || !dateExists(*d) || d->year != year) return false;
        days.push_back(dayOfYear(*d));
        if (days.size() > 1 && days.back() > days[days.size() - 2]) return false;
    }
    return days.size() > 1 && days.back() < days.front();
}

// The table as the rules read it: a row that repeats the row before exactly left out, and the
// rows of a file whose dates all decrease turned oldest first, each said in a note. Nothing
// when the table is read as it is.
std::optional<Table> inDateOrder(const Table& t, int year, DateOrder asked, Problems& problems)
{
    std::optional<Table> out;
    std::string firstRepeat;
    long long repeats = 0;
    for (std::size_t r = 2; r < t.rows.size(); ++r)
        if (sameCells(t.rows[r], t.rows[r - 1])) {
            if (!out) {
                out = t;
                out->rows.resize(r);
                firstRepeat = placeOf(t, t.rows[r]);
            }
            ++repeats;
        } else if (out) {
            out->rows.push_back(t.rows[r]);
        }
    // One note for them all, at the first: a flood of copies still writes one line.
    if (repeats)
        problems.note(firstRepeat + (repeats == 1 ? ": the same as the row before, left out"
                                                  : ": the same as the row before, left out, and " +
                                                        count(repeats - 1, "more row") + " so"));
    const Table& read = out ? *out : t;
    bool reversed = false;
    for (PartOrder order : {PartOrder::dmy, PartOrder::mdy})
        if (asked == DateOrder::fromFile || (asked == DateOrder::dmy) == (order == PartOrder::dmy))
            reversed = reversed || newestFirst(read, year, order);
    if (!reversed) return out;
    if (!out) out = t;
    std::reverse(out->rows.begin() + 1, out->rows.end());
    problems.note(placeOf(t, t.rows.front()) +
                  ": the dates decrease, newest first: read oldest first");
    return out;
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
    SourceProblems of(problems, t.file);
    if (t.rows.empty()) {
        problems.in(placeOf(t, TableRow{1, {}}), "missing header: the file is empty");
        return;
    }
    if (!isHeader(t.rows[0])) {
        problems.in(placeOf(t, t.rows[0]),
                    "missing header: the first row must be " + headerIn(t, true));
        return;
    }
    const std::optional<Table> days = withSerialDays(t, year, problems);
    const std::optional<Table> ordered =
        inDateOrder(days ? *days : t, year, reading.dates, problems);
    const Table& rows = ordered ? *ordered : days ? *days : t;
    std::optional<PartOrder> order = orderIn(rows, year, reading.dates, problems);
    if (!order) return;
    Year y{year, -1, {}, {}};
    bool first = true;
    for (std::size_t r = 1; r < rows.rows.size(); ++r) {
        if (heldBack(rows, rows.rows[r])) continue;
        row(rows, rows.rows[r], first, y, *order, reading, problems);
        first = false;
    }
    out.push_back({balanceFile(year - balanceFirstYear), std::move(y.bytes)});
}

} // namespace hl::tool
