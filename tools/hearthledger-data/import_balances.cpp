// balances-YYYY.csv: a header "date,husband,wife", then dates of the year in increasing
// order from 1 January with the two balances. A day without a row keeps the day before's.
#include "decimal.h"
#include "csv.h"
#include "data/writer.h"
#include "dates.h"
#include "import.h"

#include "data/catalogue.h"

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

// The day of the row's date, or -1 after reporting what is wrong with it.
int dayOf(const std::string& path, const Row& row, const Year& y, Problems& problems)
{
    const std::string& text = row.cells[0];
    std::optional<Date> d = parseIso(text);
    std::string what;
    if (!d)
        what = "'" + text + "' is not a date of the form YYYY-MM-DD";
    else if (!exists(*d))
        what = "there is no date " + text;
    else if (d->year != y.year)
        what = text + " is not in " + std::to_string(y.year);
    else if (y.lastDay < 0 && dayOfYear(*d) != 0)
        what = "the first row must be 1 January (" + isoDate({y.year, 1, 1}) + "), not " + text;
    else if (dayOfYear(*d) <= y.lastDay)
        what = text + " does not come after " + isoDate(dateOfDay(y.year, y.lastDay)) +
               ": dates must increase";
    if (what.empty()) return dayOfYear(*d);
    problems.at(path, row.line, what);
    return -1;
}

std::optional<std::int32_t> balance(const std::string& path, const Row& row, std::size_t i,
                                    Problems& problems)
{
    Amount a = parseAmount(row.cells[i]);
    if (!a.hundredths) {
        std::string who = i == 1 ? "husband" : "wife";
        std::string why =
            row.cells[i].empty() ? "no balance" : "'" + row.cells[i] + "': " + std::string(a.why);
        problems.at(path, row.line, who + ": " + why);
    }
    return a.hundredths;
}

void row(const std::string& path, const Row& r, Year& y, Problems& problems)
{
    if (r.cells.size() != 3) {
        problems.at(path, r.line,
                    std::to_string(r.cells.size()) + " cells where 3 are due: date,husband,wife");
        return;
    }
    int day = dayOf(path, r, y, problems);
    std::optional<std::int32_t> h = balance(path, r, 1, problems);
    std::optional<std::int32_t> w = balance(path, r, 2, problems);
    if (day < 0) return;
    for (int d = y.lastDay + 1; d < day; ++d) record(y, y.last);
    y.last = {h.value_or(0), w.value_or(0)};
    y.lastDay = day;
    record(y, y.last);
}

} // namespace

void importBalances(const std::string& path, int year, std::vector<OutFile>& out,
                    Problems& problems)
{
    std::size_t before = problems.lines.size();
    std::vector<Row> rows = readCsv(path, problems);
    if (rows.empty() && problems.lines.size() == before)
        problems.at(path, 1, "missing header: the file is empty");
    if (rows.empty()) return;
    if (rows[0].cells != std::vector<std::string>{"date", "husband", "wife"}) {
        problems.at(path, rows[0].line,
                    "missing header: the first row must be 'date,husband,wife'");
        return;
    }
    Year y{year, -1, {}, {}};
    for (std::size_t r = 1; r < rows.size(); ++r) row(path, rows[r], y, problems);
    out.push_back({balanceFile(year - balanceFirstYear), std::move(y.bytes)});
}

} // namespace hl::tool
