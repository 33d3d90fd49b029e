// Reading dates: the text cut into its three parts, each order of the parts tried, and the
// calendar's own check (std::chrono::year_month_day::ok) of the day each one gives.
#include "readers/date_text.h"

#include <chrono>

namespace hl::tool {
namespace {

constexpr std::array<std::string_view, 12> monthNames{
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};

// A run of digits as written: its value and its count (1 to 4 in any date).
struct Part {
    int value = 0;
    std::size_t digits = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits at s[at]; at moves past them. Nothing for none, or for more than four.
std::optional<Part> digitsAt(std::string_view s, std::size_t& at)
{
    Part p;
    for (; at < s.size() && isDigit(s[at]); ++at, ++p.digits) {
        if (p.digits == 4) return {};
        p.value = p.value * 10 + (s[at] - '0');
    }
    if (p.digits == 0) return {};
    return p;
}

// The cut at s[at]: "/", "-", ".", or ". "; at moves past it. Empty for none.
std::string_view cutAt(std::string_view s, std::size_t& at)
{
    if (at >= s.size() || (s[at] != '/' && s[at] != '-' && s[at] != '.')) return {};
    std::size_t n = s.substr(at, 2) == ". " ? 2 : 1;
    std::string_view cut = s.substr(at, n);
    at += n;
    return cut;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether the word is the name, in any case; name is in lower case.
bool sameLetters(std::string_view word, std::string_view name)
{
    if (word.size() != name.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if ((word[i] | 0x20) != name[i]) return false;
    return true;
}

// The month named at s[at] in English, whole or by its first three letters, in any case;
// at moves past it. 0 for none.
int monthAt(std::string_view s, std::size_t& at)
{
    std::size_t end = at;
    while (end < s.size() && isLetter(s[end])) ++end;
    const std::string_view word = s.substr(at, end - at);
    for (std::size_t m = 0; m < monthNames.size(); ++m)
        if (sameLetters(word, monthNames[m]) || sameLetters(word, monthNames[m].substr(0, 3))) {
            at = end;
            return static_cast<int>(m) + 1;
        }
    return 0;
}

// Whether the day exists, by the calendar of <chrono>. The parts have two digits at most, so
// they fit chrono's month and day.
bool dayExists(int year, int month, int day)
{
    return std::chrono::year_month_day{std::chrono::year{year},
                                       std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}}
        .ok();
}

struct Parts {
    Part day, month, year;
};

bool yearDigits(Part p) { return p.digits == 2 || p.digits == 4; }
bool dayDigits(Part p) { return p.digits == 1 || p.digits == 2; }

// Whether the part can be the year of a date of the file: four digits, or two that are the
// last two of fileYear's.
bool yearOfFile(Part p, int fileYear)
{
    return p.digits == 4 || (p.digits == 2 && p.value == (fileYear % 100 + 100) % 100);
}

// The date of the parts in one order into date.readings[order], when they give a day that
// exists; a two-digit year stands for fileYear.
void addReading(DateText& date, PartOrder order, Parts p, int fileYear)
{
    const int year = p.year.digits == 2 ? fileYear : p.year.value;
    if (dayExists(year, p.month.value, p.day.value))
        date.readings[static_cast<std::size_t>(order)] = Date{year, p.month.value, p.day.value};
}

// Three numbers and the same cut twice. The year is the last part where it can be the file's
// year, else the first ("91-01-31" in 1991); dots are never M.D.Y.
std::optional<DateText> numericDate(std::string_view s, int fileYear)
{
    std::size_t at = 0;
    std::optional<Part> a = digitsAt(s, at);
    std::string_view cut = cutAt(s, at);
    std::optional<Part> b = digitsAt(s, at);
    std::string_view cut2 = cutAt(s, at);
    std::optional<Part> c = digitsAt(s, at);
    // Hungarian puts a dot after the day too: "1992. 01. 31.".
    const bool closingDot = !cut.empty() && cut[0] == '.' && at + 1 == s.size() && s[at] == '.';
    if (!a || cut.empty() || !b || cut2 != cut || !c || (at != s.size() && !closingDot)) return {};
    const bool yearFirst = yearDigits(*a) && dayDigits(*b) && dayDigits(*c);
    if (closingDot && !(yearFirst && yearOfFile(*a, fileYear))) return {};
    const bool yearLast = yearDigits(*c) && dayDigits(*a) && dayDigits(*b);
    if (!yearFirst && !yearLast) return {};
    DateText date;
    if (yearLast && yearOfFile(*c, fileYear)) {
        const bool dots = cut[0] == '.';
        date.fixedOrder = dots;
        addReading(date, PartOrder::dmy, {*a, *b, *c}, fileYear);
        if (!dots) addReading(date, PartOrder::mdy, {*b, *a, *c}, fileYear);
    } else if (yearFirst && yearOfFile(*a, fileYear)) {
        date.fixedOrder = true;
        addReading(date, PartOrder::ymd, {*c, *b, *a}, fileYear);
    } else {
        date.otherShortYear = true; // a year of four digits is always the file's
    }
    return date;
}

// A date whose month is named: its one reading, under the order it is written in.
DateText namedDate(PartOrder order, Parts p, int fileYear)
{
    DateText date;
    date.fixedOrder = true;
    if (yearOfFile(p.year, fileYear))
        addReading(date, order, p, fileYear);
    else
        date.otherShortYear = true;
    return date;
}

// "1-Jan-91", "01 Jan 1991", "1/january/1991": the day, the month named, the year.
std::optional<DateText> dayNamedDate(std::string_view s, int fileYear)
{
    std::size_t at = 0;
    std::optional<Part> day = digitsAt(s, at);
    if (!day || !dayDigits(*day) || at >= s.size()) return {};
    const char cut = s[at];
    if (cut != '-' && cut != ' ' && cut != '/') return {};
    const int month = monthAt(s, ++at);
    if (!month || at >= s.size() || s[at] != cut) return {};
    std::optional<Part> year = digitsAt(s, ++at);
    if (!year || !yearDigits(*year) || at != s.size()) return {};
    return namedDate(PartOrder::dmy, {*day, {month, 2}, *year}, fileYear);
}

// "Jan 1, 1991", "January 1 1991": the month named, the day, the year.
std::optional<DateText> monthNamedDate(std::string_view s, int fileYear)
{
    std::size_t at = 0;
    const int month = monthAt(s, at);
    if (!month || at >= s.size() || s[at] != ' ') return {};
    std::optional<Part> day = digitsAt(s, ++at);
    if (!day || !dayDigits(*day)) return {};
    if (s.substr(at, 2) == ", ")
        at += 2;
    else if (s.substr(at, 1) == " ")
        at += 1;
    else
        return {};
    std::optional<Part> year = digitsAt(s, at);
    if (!year || !yearDigits(*year) || at != s.size()) return {};
    return namedDate(PartOrder::mdy, {*day, {month, 2}, *year}, fileYear);
}

// Whether s[at..] is n digits, at moving past them.
bool digitsOf(std::string_view s, std::size_t& at, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i, ++at)
        if (at >= s.size() || !isDigit(s[at])) return false;
    return true;
}

// Whether s is a time of day as data tools write it after a date: H:MM or HH:MM, seconds
// (":SS", with a fraction or not), then "Z", an offset ("+01:00", "-0500", "+01") or " AM"
// or " PM", or nothing.
bool isTimeOfDay(std::string_view s)
{
    std::size_t at = 0;
    if (!digitsOf(s, at, 1)) return false;
    if (at < s.size() && isDigit(s[at])) ++at;
    if (s.substr(at, 1) != ":" || !digitsOf(s, ++at, 2)) return false;
    if (s.substr(at, 1) == ":") {
        if (!digitsOf(s, ++at, 2)) return false;
        if (s.substr(at, 1) == "." || s.substr(at, 1) == ",") {
            const std::size_t first = ++at;
            while (at < s.size() && isDigit(s[at])) ++at;
            if (at == first) return false;
        }
    }
    const std::string_view zone = s.substr(at);
    if (zone.empty() || zone == "Z" || zone == " AM" || zone == " PM") return true;
    if (zone[0] != '+' && zone[0] != '-') return false;
    at = 1;
    if (!digitsOf(zone, at, 2)) return false;
    if (zone.substr(at, 1) == ":") ++at;
    return at == zone.size() || (digitsOf(zone, at, 2) && at == zone.size());
}

// The date of a text that may end in a time of day after a space or a 'T'
// ("1991-01-01 00:00:00", "1991-01-01T00:00:00Z", "01/01/1991 00:00"): the text before it.
std::string_view withoutTime(std::string_view s)
{
    for (std::size_t at = s.size(); at-- > 1;)
        if ((s[at] == ' ' || s[at] == 'T') && isDigit(s[at - 1]) && isTimeOfDay(s.substr(at + 1)))
            return s.substr(0, at);
    return s;
}

} // namespace

std::optional<DateText> readDateText(std::string_view text, int year)
{
    text = withoutTime(text);
    if (text.empty()) return {};
    if (isDigit(text[0])) {
        if (std::optional<DateText> d = numericDate(text, year)) return d;
        return dayNamedDate(text, year);
    }
    return monthNamedDate(text, year);
}

std::optional<Date> dateIn(const DateText& date, PartOrder order)
{
    if (!date.fixedOrder) return date.readings[static_cast<std::size_t>(order)];
    for (const std::optional<Date>& d : date.readings)
        if (d) return d;
    return {};
}

} // namespace hl::tool
