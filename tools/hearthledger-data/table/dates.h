// Calendar dates of the balance years: leap years, the days a year holds, ISO dates
// (YYYY-MM-DD) and the day of the year that a record of a balance file stands for. The
// calendar is <chrono>'s; a Date is the plain numbers that sources write and messages show.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace hl::tool {

struct Date {
    int year;  // as written, four digits at most; <chrono> counts -32767 to 32767
    int month; // 1 to 12
    int day;   // 1 to 31
};

[[nodiscard]] bool isLeap(int year);
[[nodiscard]] int daysInYear(int year); // 365 or 366: the records of a whole balance year

// The four digits, a dash, two digits, a dash, two digits; empty for any other text.
// The date need not exist (see dateExists).
[[nodiscard]] std::optional<Date> parseIso(std::string_view text);
[[nodiscard]] bool dateExists(Date d); // a day of the calendar, in a year <chrono> counts

// A date that exists as <chrono>'s date, and back.
[[nodiscard]] std::chrono::year_month_day calendarDate(Date d);
[[nodiscard]] Date dateFrom(std::chrono::year_month_day d);

[[nodiscard]] int dayOfYear(Date d);             // 1 January is 0
[[nodiscard]] Date dateOfDay(int year, int day); // the reverse, day 0 to 365
[[nodiscard]] std::string isoDate(Date d);       // "1992-02-29"

} // namespace hl::tool
