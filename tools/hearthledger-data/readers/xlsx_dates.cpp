// Serial numbers to days and back, counted on <chrono>'s calendar as the tool's other dates.
#include "readers/xlsx_dates.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>

namespace hl::tool {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using namespace std::chrono_literals;

// The days serials count from: 30 December 1899 in the 1900 system (so that serial 61 is
// 1 March 1900, past the 29 February 1900 it counts), 1 January 1904 in the other.
constexpr sys_days serial1900Zero = 1899y / std::chrono::December / 30;
constexpr sys_days serial1904Zero = 1904y / std::chrono::January / 1;
constexpr double lastSerial = 2958465; // 9999-12-31 in the 1900 system

} // namespace

bool builtinDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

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
    if (system1904) return dateFrom(serial1904Zero + days{whole});
    if (whole == 60) return Date{1900, 2, 29};
    // Before the day that did not exist, the serials are one day later than the count.
    return dateFrom(serial1900Zero + days{whole + (whole < 60 ? 1 : 0)});
}

int serialOfDate(Date d)
{
    return static_cast<int>((sys_days(calendarDate(d)) - serial1900Zero).count());
}

} // namespace hl::tool
