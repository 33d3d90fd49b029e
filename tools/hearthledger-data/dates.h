// Calendar dates of the balance years: leap years, the days a year holds, ISO dates
// (YYYY-MM-DD) and the day of the year that a record of a balance file stands for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hl::tool {

struct Date {
    int year;
    int month; // 1 to 12
    int day;   // 1 to 31
};

[[nodiscard]] bool isLeap(int year);
[[nodiscard]] int daysInYear(int year); // 365 or 366: the records of a whole balance year

// The four digits, a dash, two digits, a dash, two digits; empty for any other text.
// The date need not exist (see exists).
[[nodiscard]] std::optional<Date> parseIso(std::string_view text);
[[nodiscard]] bool exists(Date d);

[[nodiscard]] int dayOfYear(Date d);             // 1 January is 0
[[nodiscard]] Date dateOfDay(int year, int day); // the reverse, day 0 to 365
[[nodiscard]] std::string isoDate(Date d);       // "1992-02-29"

// The serial number of a date in the spreadsheets' 1900 date system: days since 30 December
// 1899, so 1 January 1991 is 33239. Right from 1 March 1900, before which that system
// counts a 29 February 1900 that never was.
[[nodiscard]] int serialOfDate(Date d);

} // namespace hl::tool
