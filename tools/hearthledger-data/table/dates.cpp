// Gregorian dates from the month lengths; the years in use are 1991 to 2001.
#include "table/dates.h"

#include <array>
#include <cstdio>

namespace hl::tool {
namespace {

constexpr std::array<int, 12> monthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int daysInMonth(int year, int month)
{
    return monthDays[month - 1] + (month == 2 && isLeap(year) ? 1 : 0);
}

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

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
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

std::optional<WrittenDate> parseWritten(std::string_view text)
{
    if (std::optional<Date> iso = parseIso(text))
        return WrittenDate{'-', iso->month, iso->day, iso->year, false};
    std::size_t a = text.find_first_of("/.");
    if (a == text.npos) return {};
    const char cut = text[a];
    std::size_t b = text.find(cut, a + 1);
    if (b == text.npos) return {};
    std::string_view first = text.substr(0, a), second = text.substr(a + 1, b - a - 1),
                     year = text.substr(b + 1);
    auto shortField = [](std::string_view f) { return f.size() == 1 || f.size() == 2; };
    if (!shortField(first) || !shortField(second) || (year.size() != 2 && year.size() != 4))
        return {};
    std::optional<int> f = number(first), s = number(second), y = number(year);
    if (!f || !s || !y) return {};
    return WrittenDate{cut, *f, *s, *y, year.size() == 2};
}

bool dateExists(Date d)
{
    return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= daysInMonth(d.year, d.month);
}

int dayOfYear(Date d)
{
    int n = d.day - 1;
    for (int m = 1; m < d.month; ++m) n += daysInMonth(d.year, m);
    return n;
}

Date dateOfDay(int year, int day)
{
    int month = 1;
    while (month < 12 && day >= daysInMonth(year, month)) day -= daysInMonth(year, month++);
    return {year, month, day + 1};
}

std::string isoDate(Date d)
{
    std::array<char, 40> text{}; // room for any int, though years have four digits
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", d.year, d.month, d.day);
    return text.data();
}

} // namespace hl::tool
