// XLSX dates: which number formats show a number as a date, the day a serial number stands
// for in the 1900 and the 1904 date systems, and the serial of a day in the 1900 system.
#pragma once

#include "table/dates.h"

#include <optional>
#include <string_view>

namespace hl::tool {

// Built-in formats 14 to 22 and 45 to 47 are dates or times, and so are 27 to 36 and 50 to 58,
// the dates of Chinese, Japanese and Korean Excel ("yyyy\"年\"m\"月\"d\"日\"" and the like),
// which those write by their ids alone.
[[nodiscard]] bool builtinDateFormat(int id);

// A format code that shows a date: a d, m or y outside quoted text, brackets ([Red],
// [$-409]) and escaped characters.
[[nodiscard]] bool dateFormatCode(std::string_view code);

// The day of the serial number (its whole part; the fraction is the time of day). In the
// 1900 system serial 1 is 1900-01-01 and serial 60 is 1900-02-29, a day that did not exist
// but that the system counts; in the 1904 system serial 0 is 1904-01-01. Empty for a text
// that is no number, or a serial before the system's first day or after 9999.
[[nodiscard]] std::optional<Date> serialDate(std::string_view serial, bool system1904);

// The serial number of a date in the 1900 date system: days since 30 December 1899, so
// 1 January 1991 is 33239. Right from 1 March 1900, before which that system counts a
// 29 February 1900 that never was.
[[nodiscard]] int serialOfDate(Date d);

} // namespace hl::tool
