// Dates written as text, in the forms spreadsheets of every country save: the three numbers
// in any order with the year first or last, months named in eleven languages, and the year,
// month and day signs of Chinese, Japanese and Korean. Which order a file
// writes its numbers in is decided from all its dates, so a text gives every reading it has.
#pragma once

#include "table/dates.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace hl::tool {

// The orders in which the day, the month and the year of an all-numeric date are written.
enum class PartOrder { dmy, mdy, ymd };
constexpr std::array<PartOrder, 3> partOrders{PartOrder::dmy, PartOrder::mdy, PartOrder::ymd};

struct DateText {
    // The date each order gives, indexed by PartOrder, where it gives a day that exists
    // (the calendar of <chrono>): "5/6/1991" has dmy 5 June and mdy 6 May, "13/6/1991" dmy
    // only. A two-digit year stands for the year given to readDateText; an order whose
    // two-digit year is not that year's gives nothing.
    std::array<std::optional<Date>, 3> readings;
    // One order only can be meant, so the date fits whatever order the rest of its file is
    // read in: a named month ("1-Jan-91", "Jan 1, 1991"; its reading is under the order it is
    // written in), a year first ("1991/1/1", and "91-01-31" in 1991), or the year last with
    // dots ("1.1.1991", "1. 1. 91"), which is D.M.Y in every country that writes it.
    bool fixedOrder = false;
    // No part can be the year: its two digits are not the last two of the given year's.
    // The refusal to give then, rather than that the day does not exist.
    bool otherShortYear = false;
};

// The readings of a date written as text, or nothing when the text is in none of these forms:
//   D/M/Y, M/D/Y and Y/M/D, cut by '/', '-', '.' or ". " (a dot and a space), the same cut
//   twice; the day and the month of one or two digits, the year of two or four ("1-1-1991",
//   "01-01-1991", "1991/01/01", "1991-1-1", "1991.01.01", "1. 1. 91", "91-01-31"). The year
//   is the last part where that can be the year (four digits, or the given year's last two),
//   and the first otherwise; dots are D.M.Y or Y.M.D, never M.D.Y, and Y.M.D may end in a dot
//   as Hungarian writes it ("1991. 01. 31.");
//   D-Mon-Y, D Mon Y and D/Mon/Y, and Mon D, Y or Mon D Y, with a month's name or its usual
//   abbreviation, with a dot or without, in English, German, French, Spanish, Italian, Dutch,
//   Portuguese, Danish, Swedish, Norwegian or Polish, its ASCII letters in any case
//   ("1-Jan-91", "01 Jan 1991", "Jan 1, 1991", "1 January 1991", "1. Januar 1991",
//   "1er janvier 1991", "1 de enero de 1991", "2 févr. 1991", "1 stycznia 1991"); a dot may
//   follow the day;
//   Y年M月D日 and Y년 M월 D일 ("1991年1月1日", "1991년 1월 1일").
// A time of day may follow the date after a space or a 'T' ("1991-01-01 00:00:00",
// "1991-01-01T00:00:00Z", "1991-01-01T12:30+01:00", "01/01/1991 00:00", "1/1/1991 12:00 AM"):
// the date gives its day, whatever the time. Nothing else follows the date: a trailing
// character, a part of more than four digits, a month
// named otherwise ("Janv", "Sept") and any other text give nothing. year is the year of the
// file, which a two-digit year stands for when its two digits are the last of year's, as
// the balance files' dates are read; a day that does not exist, or another two-digit year,
// gives a DateText without readings, so that the caller can say what is wrong.
[[nodiscard]] std::optional<DateText> readDateText(std::string_view text, int year);

// The date the text stands for in a file whose all-numeric dates are in order: the reading
// of that order, or the one reading of a date whose form fixes its order. A date whose order
// is not fixed has readings under dmy and mdy only, so a file's order is chosen between those
// two, as --dates names them.
[[nodiscard]] std::optional<Date> dateIn(const DateText& date, PartOrder order);

} // namespace hl::tool
