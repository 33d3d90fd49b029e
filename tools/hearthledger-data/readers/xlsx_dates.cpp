// Serial numbers to days and back through the days since 1970-01-01 of the civil calendar.
#include "readers/xlsx_dates.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace hl::tool {
namespace {

// The civil date of the day count since 1970-01-01 (proleptic Gregorian calendar).
Date civil(long long days)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// The reverse: the day count since 1970-01-01 of a civil date.
long long daysSince1970(Date d)
{
    const long long y = d.year - (d.month <= 2);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (d.month > 2 ? d.month - 3 : d.month + 9) + 2) / 5 + d.day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr long long days1899Dec30 = -25569; // since 1970-01-01
constexpr long long days1904Jan1 = -24107;
constexpr double lastSerial = 2958465; // 9999-12-31 in the 1900 system

} // namespace

bool builtinDateFormat(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47); }

bool dateFormatCode(std::string_view code)
{
    bool quoted = false;
    int bracket = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            quoted = c != '"';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i; // an escaped character, or the character a space or a fill is made of
        } else if (c == '[') {
            ++bracket;
        } else if (c == ']') {
            bracket = bracket > 0 ? bracket - 1 : 0;
        } else if (!bracket) {
            const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (l == 'd' || l == 'm' || l == 'y') return true;
        }
    }
    return false;
}

std::optional<Date> serialDate(std::string_view serial, bool system1904)
{
    double v = 0;
    const auto [end, error] = std::from_chars(serial.data(), serial.data() + serial.size(), v);
    if (error != std::errc() || end != serial.data() + serial.size() || !std::isfinite(v))
        return {};
    if (v < (system1904 ? 0 : 1) || v >= lastSerial + 1) return {};
    const long long whole = static_cast<long long>(std::floor(v));
    if (system1904) return civil(days1904Jan1 + whole);
    if (whole == 60) return Date{1900, 2, 29};
    // Before the day that did not exist, the serials are one day later than the count.
    return civil(days1899Dec30 + whole + (whole < 60 ? 1 : 0));
}

int serialOfDate(Date d) { return static_cast<int>(daysSince1970(d) - days1899Dec30); }

} // namespace hl::tool
