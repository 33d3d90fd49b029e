// Reading dates: the text cut into its three parts, each order of the parts tried, and the
// calendar's own check (std::chrono::year_month_day::ok) of the day each one gives.
#include "readers/date_text.h"

#include <chrono>

namespace hl::tool {
namespace {

// The months' names as dates are written in English, German, French, Spanish, Italian,
// Dutch, Portuguese, Danish, Swedish, Norwegian and Polish (its genitive too, as its dates
// say "1 stycznia 1991"), whole and in their usual abbreviations, in lower case. A name
// stands for one month in every language that has it ("mar" is March in five of them).
struct MonthName {
    std::string_view name;
    int month;
};

constexpr MonthName monthNames[] = {
    {"january", 1},
    {"jan", 1},
    {"januar", 1},
    {"j\xC3\xA4nner", 1},
    {"j\xC3\xA4n", 1},
    {"janvier", 1},
    {"janv", 1},
    {"enero", 1},
    {"ene", 1},
    {"gennaio", 1},
    {"gen", 1},
    {"januari", 1},
    {"janeiro", 1},
    {"stycze\xC5\x84", 1},
    {"stycznia", 1},
    {"sty", 1},
    {"february", 2},
    {"feb", 2},
    {"februar", 2},
    {"f\xC3\xA9vrier", 2},
    {"f\xC3\xA9vr", 2},
    {"f\xC3\xA9v", 2},
    {"febrero", 2},
    {"febbraio", 2},
    {"februari", 2},
    {"fevereiro", 2},
    {"fev", 2},
    {"luty", 2},
    {"lutego", 2},
    {"lut", 2},
    {"march", 3},
    {"mar", 3},
    {"m\xC3\xA4rz", 3},
    {"m\xC3\xA4r", 3},
    {"mrz", 3},
    {"mars", 3},
    {"marzo", 3},
    {"maart", 3},
    {"mrt", 3},
    {"mar\xC3\xA7o", 3},
    {"marzec", 3},
    {"marca", 3},
    {"april", 4},
    {"apr", 4},
    {"avril", 4},
    {"avr", 4},
    {"abril", 4},
    {"abr", 4},
    {"aprile", 4},
    {"kwiecie\xC5\x84", 4},
    {"kwietnia", 4},
    {"kwi", 4},
    {"may", 5},
    {"mai", 5},
    {"mayo", 5},
    {"maggio", 5},
    {"mag", 5},
    {"mei", 5},
    {"maio", 5},
    {"maj", 5},
    {"maja", 5},
    {"june", 6},
    {"jun", 6},
    {"juni", 6},
    {"juin", 6},
    {"junio", 6},
    {"giugno", 6},
    {"giu", 6},
    {"junho", 6},
    {"czerwiec", 6},
    {"czerwca", 6},
    {"cze", 6},
    {"july", 7},
    {"jul", 7},
    {"juli", 7},
    {"juillet", 7},
    {"juil", 7},
    {"julio", 7},
    {"luglio", 7},
    {"lug", 7},
    {"julho", 7},
    {"lipiec", 7},
    {"lipca", 7},
    {"lip", 7},
    {"august", 8},
    {"aug", 8},
    {"ao\xC3\xBBt", 8},
    {"agosto", 8},
    {"ago", 8},
    {"augustus", 8},
    {"augusti", 8},
    {"sierpie\xC5\x84", 8},
    {"sierpnia", 8},
    {"sie", 8},
    {"september", 9},
    {"sep", 9},
    {"sept", 9},
    {"septembre", 9},
    {"septiembre", 9},
    {"settembre", 9},
    {"set", 9},
    {"setembro", 9},
    {"wrzesie\xC5\x84", 9},
    {"wrze\xC5\x9Bnia", 9},
    {"wrz", 9},
    {"october", 10},
    {"oct", 10},
    {"oktober", 10},
    {"okt", 10},
    {"octobre", 10},
    {"octubre", 10},
    {"ottobre", 10},
    {"ott", 10},
    {"outubro", 10},
    {"out", 10},
    {"pa\xC5\xBA"
     "dziernik",
     10},
    {"pa\xC5\xBA"
     "dziernika",
     10},
    {"pa\xC5\xBA", 10},
    {"november", 11},
    {"nov", 11},
    {"novembre", 11},
    {"noviembre", 11},
    {"novembro", 11},
    {"listopad", 11},
    {"listopada", 11},
    {"lis", 11},
    {"december", 12},
    {"dec", 12},
    {"dezember", 12},
    {"dez", 12},
    {"d\xC3\xA9"
     "cembre",
     12},
    {"d\xC3\xA9"
     "c",
     12},
    {"diciembre", 12},
    {"dic", 12},
    {"dicembre", 12},
    {"desember", 12},
    {"des", 12},
    {"dezembro", 12},
    {"grudzie\xC5\x84", 12},
    {"grudnia", 12},
    {"gru", 12},
};

// No name stands for two months: a name that did could be read only where a file's other
// dates settled its language.
constexpr bool oneMonthEach()
{
    for (const MonthName& a : monthNames)
        for (const MonthName& b : monthNames)
            if (a.name == b.name && a.month != b.month) return false;
    return true;
}
static_assert(oneMonthEach());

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

// A letter of a month's name: an ASCII letter or a byte of a UTF-8 sequence (é, ä, ń).
bool isNameByte(char c) { return isLetter(c) || static_cast<unsigned char>(c) >= 0x80; }

// Whether the word is the name, its ASCII letters in any case; name is in lower case.
bool sameLetters(std::string_view word, std::string_view name)
{
    if (word.size() != name.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c =
            word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] | 0x20) : word[i];
        if (c != name[i]) return false;
    }
    return true;
}

// The month named at s[at], in any of the languages, whole or abbreviated, with a dot after
// it or without; at moves past it. 0 for none.
int monthAt(std::string_view s, std::size_t& at)
{
    std::size_t end = at;
    while (end < s.size() && isNameByte(s[end])) ++end;
    const std::string_view word = s.substr(at, end - at);
    for (const MonthName& m : monthNames)
        if (sameLetters(word, m.name)) {
            at = end + (end < s.size() && s[end] == '.' ? 1 : 0);
            return m.month;
        }
    return 0;
}

// Skips the word "de" and a space after it at s[at] ("1 de enero de 1991"); true when it did.
bool skipDe(std::string_view s, std::size_t& at)
{
    if (s.substr(at, 3) != "de ") return false;
    at += 3;
    return true;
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

// "1-Jan-91", "01 Jan 1991", "1/january/1991", "1. Januar 1991", "1er janvier 1991",
// "1 de enero de 1991", "1. okt. 1991": the day, the month named, the year. A dot may follow
// the day where a space does.
std::optional<DateText> dayNamedDate(std::string_view s, int fileYear)
{
    std::size_t at = 0;
    std::optional<Part> day = digitsAt(s, at);
    if (!day || !dayDigits(*day) || at >= s.size()) return {};
    if (s.substr(at, 3) == "er " && day->value == 1) at += 2; // French: le 1er
    if (s.substr(at, 2) == ". ") ++at;
    const char cut = s[at];
    if (cut != '-' && cut != ' ' && cut != '/') return {};
    ++at;
    const bool de = cut == ' ' && skipDe(s, at);
    const int month = monthAt(s, at);
    if (!month || at >= s.size() || s[at] != cut) return {};
    ++at;
    if (de && !skipDe(s, at)) return {};
    std::optional<Part> year = digitsAt(s, at);
    if (!year || !yearDigits(*year) || at != s.size()) return {};
    return namedDate(PartOrder::dmy, {*day, {month, 2}, *year}, fileYear);
}

// "1991年1月1日" and "1991년 1월 1일": the year, the month and the day, each followed by its
// sign (年月日 in Chinese and Japanese, 년월일 in Korean, with a space after each but the last).
std::optional<DateText> signedDate(std::string_view s, int fileYear)
{
    constexpr std::array<std::array<std::string_view, 3>, 2> signs{{
        {"\xE5\xB9\xB4", "\xE6\x9C\x88", "\xE6\x97\xA5"},
        {"\xEB\x85\x84", "\xEC\x9B\x94", "\xEC\x9D\xBC"},
    }};
    for (const auto& sign : signs) {
        std::size_t at = 0;
        std::array<Part, 3> parts{};
        bool good = true;
        for (std::size_t i = 0; i < 3 && good; ++i) {
            std::optional<Part> p = digitsAt(s, at);
            good = p && s.substr(at, sign[i].size()) == sign[i];
            if (!good) break;
            parts[i] = *p;
            at += sign[i].size();
            if (i < 2 && s.substr(at, 1) == " ") ++at;
        }
        if (!good || at != s.size() || !yearDigits(parts[0]) || !dayDigits(parts[1]) ||
            !dayDigits(parts[2]))
            continue;
        return namedDate(PartOrder::ymd, {parts[2], parts[1], parts[0]}, fileYear);
    }
    return {};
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
        if (std::optional<DateText> d = signedDate(text, year)) return d;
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
