// The one calendar of the tool: <chrono>'s proleptic Gregorian one. A Date converts to a
// year_month_day, whose days count from 1970-01-01 as sys_days.
#include "table/dates.h"

#include <array>
#include <cstdio>

namespace hl::tool {

using std::chrono::day;
using std::chrono::days;
using std::chrono::January;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

namespace {

std::optional<int> number(std::string_view s)
{
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return {};
        v = v * 10 + (c - '0');
    }
    return v;
}

} // namespace

year_month_day calendarDate(Date d)
{
    return year{d.year} / month{static_cast<unsigned>(d.month)} / day{static_cast<unsigned>(d.day)};
}

Date dateFrom(year_month_day d)
{
    return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
            static_cast<int>(static_cast<unsigned>(d.day()))};
}

bool isLeap(int y) { return year{y}.is_leap(); }
int daysInYear(int year) { return isLeap(year) ? 366 : 365; }

std::optional<Date> parseIso(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return {};
    std::optional<int> y = number(text.substr(0, 4));
    std::optional<int> m = number(text.substr(5, 2));
    std::optional<int> d = number(text.substr(8, 2));
    if (!y || !m || !d) return {};
    return Date{*y, *m, *d};
}

bool dateExists(Date d)
{
    // Out of these ranges the chrono types would wrap the numbers into theirs.
    return d.year >= static_cast<int>(year::min()) && d.year <= static_cast<int>(year::max()) &&
           d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31 && calendarDate(d).ok();
}

int dayOfYear(Date d)
{
    const year_month_day date = calendarDate(d);
    return static_cast<int>((sys_days(date) - sys_days(date.year() / January / 1)).count());
}

Date dateOfDay(int y, int day) { return dateFrom(sys_days(year{y} / January / 1) + days{day}); }

std::string isoDate(Date d)
{
    std::array<char, 40> text{}; // room for any int, though years have four digits
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", d.year, d.month, d.day);
    return text.data();
}

} // namespace hl::tool
