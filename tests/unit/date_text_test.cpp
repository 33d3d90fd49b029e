// Dates as the spreadsheets of every country save them as text, with each reading a date has
// under the orders a file may write its numbers in.
#include "readers/date_text.h"

#include <gtest/gtest.h>

#include <string>

namespace hl::tool {
namespace {

using namespace std::string_literals;

// A reading as YYYY-MM-DD, "" for none.
std::string shown(const std::optional<Date>& d) { return d ? isoDate(*d) : ""; }

struct Read {
    const char* text;
    int year;        // of the file
    const char* dmy; // the reading of each order, "" for none
    const char* mdy;
    const char* ymd;
    bool fixedOrder;
};

const Read readCases[] = {
    // Gnumeric's CSV, and LibreOffice's short dates of Japanese, Chinese and Hungarian.
    {"1991/01/01", 1991, "", "", "1991-01-01", true},
    {"1991-1-1", 1991, "", "", "1991-01-01", true},
    {"1991.01.01", 1991, "", "", "1991-01-01", true},
    {"1991. 01. 31.", 1991, "", "", "1991-01-31", true}, // Hungarian's dot after the day
    {"92.1.31.", 1992, "", "", "1992-01-31", true},
    {"1991-01-01", 1991, "", "", "1991-01-01", true},
    {"1991-12-31", 1991, "", "", "1991-12-31", true},
    // Dutch, Danish and Canadian English: the day or the month first, as the file decides.
    {"1-1-1991", 1991, "1991-01-01", "1991-01-01", "", false},
    {"01-01-1991", 1991, "1991-01-01", "1991-01-01", "", false},
    {"3-4-1991", 1991, "1991-04-03", "1991-03-04", "", false},
    // German, in some formats: dots and a space, and a two-digit year.
    {"1. 1. 91", 1991, "1991-01-01", "", "", true},
    {"13. 12. 1991", 1991, "1991-12-13", "", "", true},
    {"1.2.1991", 1991, "1991-02-01", "", "", true},
    {"01.02.91", 1991, "1991-02-01", "", "", true},
    // Slashes: D/M/Y or M/D/Y, where each gives a day that exists.
    {"5/6/1991", 1991, "1991-06-05", "1991-05-06", "", false},
    {"05/06/91", 1991, "1991-06-05", "1991-05-06", "", false},
    {"13/6/1991", 1991, "1991-06-13", "", "", false},
    {"6/13/1991", 1991, "", "1991-06-13", "", false},
    {"31/4/1991", 1991, "", "", "", false},
    {"29/2/1992", 1992, "1992-02-29", "", "", false},
    {"29/2/1991", 1991, "", "", "", false},
    {"2/29/00", 2000, "", "2000-02-29", "", false}, // 2000 is a leap year, 1900 was not
    {"29.02.1900", 1900, "", "", "", true},
    // A two-digit year first where the last part cannot be the year: Swedish short dates.
    {"91-01-31", 1991, "", "", "1991-01-31", true},
    {"91/2/3", 1991, "", "", "1991-02-03", true},
    {"91.12.01", 1991, "", "", "1991-12-01", true},
    // Both ends the file's two digits: the year is last, as the balance files always read.
    {"01.02.01", 2001, "2001-02-01", "", "", true},
    {"01/02/01", 2001, "2001-02-01", "2001-01-02", "", false},
    // A year of four digits is the year whatever the file's; the rules say it is another.
    {"1992-01-01", 1991, "", "", "1992-01-01", true},
    {"1/1/1992", 1991, "1992-01-01", "1992-01-01", "", false},
    {"1991/13/01", 1991, "", "", "", true},
    {"1991-02-30", 1991, "", "", "", true},
    {"0/1/1991", 1991, "", "", "", false},
    // Months named, in English, whole or by three letters, in any case: the accounting
    // format's dates and what people write.
    {"1-Jan-91", 1991, "1991-01-01", "", "", true},
    {"01 Jan 1991", 1991, "1991-01-01", "", "", true},
    {"1 January 1991", 1991, "1991-01-01", "", "", true},
    {"31-DEC-1991", 1991, "1991-12-31", "", "", true},
    {"15/mar/91", 1991, "1991-03-15", "", "", true},
    {"4 july 1991", 1991, "1991-07-04", "", "", true},
    {"Jan 1, 1991", 1991, "", "1991-01-01", "", true},
    {"September 30, 1991", 1991, "", "1991-09-30", "", true},
    {"sep 9 91", 1991, "", "1991-09-09", "", true},
    {"Feb 29, 1992", 1992, "", "1992-02-29", "", true},
    {"Feb 29, 1991", 1991, "", "", "", true},
    {"31-Apr-91", 1991, "", "", "", true},
    // Months named in German, French, Spanish, Italian, Dutch, Portuguese, Danish, Swedish,
    // Norwegian and Polish, whole and abbreviated, with a dot or without.
    {"1. Januar 1991", 1991, "1991-01-01", "", "", true},
    {"1. J\xC3\xA4nner 1991", 1991, "1991-01-01", "", "", true},
    {"3. M\xC3\xA4r 1991", 1991, "1991-03-03", "", "", true},
    {"3. M\xC3\xA4rz 1991", 1991, "1991-03-03", "", "", true},
    {"1 janvier 1991", 1991, "1991-01-01", "", "", true},
    {"1er janvier 1991", 1991, "1991-01-01", "", "", true},
    {"2 f\xC3\xA9vr. 1991", 1991, "1991-02-02", "", "", true},
    {"2 F\xC3\xA9vrier 1991", 1991, "1991-02-02", "", "", true},
    {"15 ao\xC3\xBBt 1991", 1991, "1991-08-15", "", "", true},
    {"24 d\xC3\xA9"
     "c. 1991",
     1991, "1991-12-24", "", "", true},
    {"1-Janv-91", 1991, "1991-01-01", "", "", true},
    {"1 mai 1991", 1991, "1991-05-01", "", "", true},
    {"1 Sept 1991", 1991, "1991-09-01", "", "", true},
    {"1 de enero de 1991", 1991, "1991-01-01", "", "", true},
    {"01-ene-91", 1991, "1991-01-01", "", "", true},
    {"31-dic-1991", 1991, "1991-12-31", "", "", true},
    {"1 gennaio 1991", 1991, "1991-01-01", "", "", true},
    {"1-giu-91", 1991, "1991-06-01", "", "", true},
    {"1 januari 1991", 1991, "1991-01-01", "", "", true},
    {"1 mrt 1991", 1991, "1991-03-01", "", "", true},
    {"1 mei 1991", 1991, "1991-05-01", "", "", true},
    {"1 de mar\xC3\xA7o de 1991", 1991, "1991-03-01", "", "", true},
    {"1-out-91", 1991, "1991-10-01", "", "", true},
    {"1. okt. 1991", 1991, "1991-10-01", "", "", true},
    {"1. desember 1991", 1991, "1991-12-01", "", "", true},
    {"1 maj 1991", 1991, "1991-05-01", "", "", true},
    {"1 stycznia 1991", 1991, "1991-01-01", "", "", true},
    {"1 pa\xC5\xBA"
     "dziernika 1991",
     1991, "1991-10-01", "", "", true},
    {"1 wrz 1991", 1991, "1991-09-01", "", "", true},
    {"januar 1, 1991", 1991, "", "1991-01-01", "", true},
    // Chinese and Japanese, and Korean: the year, the month and the day, each with its sign.
    {"1991\xE5\xB9\xB4"
     "1\xE6\x9C\x88"
     "1\xE6\x97\xA5",
     1991, "", "", "1991-01-01", true},
    {"1991\xE5\xB9\xB4"
     "12\xE6\x9C\x88"
     "31\xE6\x97\xA5",
     1991, "", "", "1991-12-31", true},
    {"1991\xEB\x85\x84 1\xEC\x9B\x94 1\xEC\x9D\xBC", 1991, "", "", "1991-01-01", true},
    {"1991\xEB\x85\x84"
     "2\xEC\x9B\x94"
     "3\xEC\x9D\xBC",
     1991, "", "", "1991-02-03", true},
    {"1991\xE5\xB9\xB4"
     "2\xE6\x9C\x88"
     "30\xE6\x97\xA5",
     1991, "", "", "", true},
    // A time of day after the date, as pandas, R and databases write it: the day it is in.
    {"1991-01-01 00:00:00", 1991, "", "", "1991-01-01", true},
    {"1991-01-01T00:00:00Z", 1991, "", "", "1991-01-01", true},
    {"1991-01-01T00:00", 1991, "", "", "1991-01-01", true},
    {"1991-01-31T23:59:59.999+01:00", 1991, "", "", "1991-01-31", true},
    {"1991-01-31T23:00:00-0500", 1991, "", "", "1991-01-31", true},
    {"1991-01-31 12:00+01", 1991, "", "", "1991-01-31", true},
    {"01/02/1991 00:00", 1991, "1991-02-01", "1991-01-02", "", false},
    {"1/2/1991 0:00", 1991, "1991-02-01", "1991-01-02", "", false},
    {"1/2/1991 12:00 AM", 1991, "1991-02-01", "1991-01-02", "", false},
    {"1.2.1991 00:00:00", 1991, "1991-02-01", "", "", true},
    {"Jan 1, 1991 12:00", 1991, "", "1991-01-01", "", true},
    {"1-Jan-91 00:00", 1991, "1991-01-01", "", "", true},
};

TEST(DateText, EachFormGivesItsReadings)
{
    for (const Read& c : readCases) {
        std::optional<DateText> d = readDateText(c.text, c.year);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(shown(d->readings[0]), c.dmy) << c.text << " as D/M/Y";
        EXPECT_EQ(shown(d->readings[1]), c.mdy) << c.text << " as M/D/Y";
        EXPECT_EQ(shown(d->readings[2]), c.ymd) << c.text << " as Y/M/D";
        EXPECT_EQ(d->fixedOrder, c.fixedOrder) << c.text;
        EXPECT_FALSE(d->otherShortYear) << c.text;
    }
}

TEST(DateText, ReadingsAreIndexedByOrder)
{
    EXPECT_EQ(partOrders[0], PartOrder::dmy);
    EXPECT_EQ(partOrders[1], PartOrder::mdy);
    EXPECT_EQ(partOrders[2], PartOrder::ymd);
    EXPECT_EQ(static_cast<int>(PartOrder::mdy), 1);
}

// A two-digit year stands for the file's year only; any other is left for the caller to
// refuse as such, rather than as a day that does not exist.
TEST(DateText, OtherTwoDigitYearsGiveNoReading)
{
    for (const char* text :
         {"1/2/92", "01.01.90", "1. 1. 92", "1-Jan-92", "Jan 1, 90", "92-01-01", "31/2/92"}) {
        std::optional<DateText> d = readDateText(text, 1991);
        ASSERT_TRUE(d) << text;
        EXPECT_TRUE(d->otherShortYear) << text;
        for (PartOrder o : partOrders) EXPECT_FALSE(dateIn(*d, o)) << text;
    }
}

TEST(DateText, OtherTextsAreNoDate)
{
    const std::string longTail = "1991-01-01" + std::string(1000, '7');
    for (const std::string& text :
         {""s, "date"s, "Total"s, "1991-01-01x"s, "1991-01-01T"s, "1991-01-01 "s, "1/1/1991 "s,
          " 1/1/1991"s, "1/1/1991/"s, "1/1/1991."s, "1.1.1991."s, "1991/1/1."s, "1991. 1. 1.."s,
          "1991/1/1/1"s, longTail, "1/1-1991"s, "1.1/1991"s, "1. 1.91"s, "1.  1.  91"s, "1 .1 .91"s,
          "1..1.1991"s, "1/1"s, "1991"s, "00001/1/1991"s, "1/1/19910"s, "1/1/199"s, "123/1/1991"s,
          "1/001/1991"s, "1/1/1"s, "1991/1/123"s, "99999/99999/99999"s, "-1/1/1991"s, "+1/1/1991"s,
          "\xE2\x88\x92"
          "1/1/1991"s,
          "1\xC2\xA0/1/1991"s, "1\0/1/1991"s,
          // Names of no month in the languages read, short forms cut wrongly, and names cut
          // from their parts wrongly.
          "1 Ja 1991"s, "1 Janu 1991"s, "1 Janv.. 1991"s, "1 J\xC3\x84N 1991"s, "1 lune 1991"s,
          "1 de enero 1991"s, "1 enero de 1991"s, "1 de-enero-1991"s, "2er janvier 1991"s,
          "1.. Januar 1991"s, "1 .Januar 1991"s,
          "1991\xE5\xB9\xB4"
          "1\xE6\x9C\x88"s,
          "1991\xE5\xB9\xB4"
          "1\xEC\x9B\x94"
          "1\xEC\x9D\xBC"s,
          "1991\xEB\x85\x84  1\xEC\x9B\x94 1\xEC\x9D\xBC"s, "1-Jan-1991x"s, "1-Jan 1991"s,
          "1 Jan-1991"s, "Jan 1 ,1991"s, "Jan 1,1991"s, "Jan  1, 1991"s, "Jan-1-1991"s,
          "Jan 1, 199"s, "Jan 123, 1991"s, "1 Jan, 1991"s, "Jan 1991"s, "1 Jan"s, "January"s,
          // Times cut wrongly, or with no date before them.
          "1991-01-01 0:0"s, "1991-01-01 000:00"s, "1991-01-01T00:00:0"s, "1991-01-01 00:00:00 Z"s,
          "1991-01-01T00:00+1"s, "1991-01-01T00:00+01:0"s, "1991-01-01T00:00:00."s,
          "1991-01-01  00:00"s, "1991-01-01 00:00 am"s, "00:00"s, "T00:00"s})
        EXPECT_FALSE(readDateText(text, 1991)) << text;
}

// A file's order read through dateIn: a date whose form fixes its order stands in every order;
// the others only in theirs.
TEST(DateText, DateInAFileOfAnOrder)
{
    struct Case {
        const char* text;
        const char* dmy;
        const char* mdy;
        const char* ymd;
    };
    const Case cases[] = {
        {"5/6/1991", "1991-06-05", "1991-05-06", ""},
        {"13/6/1991", "1991-06-13", "", ""},
        {"1991/01/02", "1991-01-02", "1991-01-02", "1991-01-02"},
        {"2.1.1991", "1991-01-02", "1991-01-02", "1991-01-02"},
        {"Jan 2, 1991", "1991-01-02", "1991-01-02", "1991-01-02"},
        {"2-Jan-91", "1991-01-02", "1991-01-02", "1991-01-02"},
        {"31/2/1991", "", "", ""},
    };
    for (const Case& c : cases) {
        std::optional<DateText> d = readDateText(c.text, 1991);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(shown(dateIn(*d, PartOrder::dmy)), c.dmy) << c.text;
        EXPECT_EQ(shown(dateIn(*d, PartOrder::mdy)), c.mdy) << c.text;
        EXPECT_EQ(shown(dateIn(*d, PartOrder::ymd)), c.ymd) << c.text;
    }
}

} // namespace
} // namespace hl::tool
