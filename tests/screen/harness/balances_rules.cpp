// The Balances page's arithmetic, from the rules of the page.
#include "balances_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace screen {
namespace {

// Year-2000 money per unit of the year's money, 1991 to 2000.
constexpr std::array<double, 10> factors{1.2879004329004329, 1.2328491805316701,
                                         1.2018461662761575, 1.1789847031782517,
                                         1.1458806763471094, 1.1099897397630818,
                                         1.0835503432702638, 1.0456198928037959,
                                         1.0176329741747905, 1.0};

} // namespace

int leapDays(int year) { return year == 1992 || year == 1996 || year == 2000 ? 1 : 0; }

int daysIn(int year) { return 365 + leapDays(year); }

double factor(int year)
{
    // 2001 would be index 10, one past the ten factors, so 2000 and later return 1.0 without a
    // lookup. A year before 1991 wraps to a huge index and at() throws.
    return year >= 2000 ? 1.0 : factors.at(static_cast<std::size_t>(year - firstYear));
}

Records recordsRead(int year, const Records& file)
{
    auto days = std::min(file.size(), static_cast<std::size_t>(daysIn(year)));
    return Records(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(days));
}

std::int64_t shownCents(std::int32_t cents, double f)
{
    // 1001 cents at 1991's factor come to 1289.18 and give 1289; -1001 gives -1289.
    return static_cast<std::int64_t>(std::trunc(cents * f));
}

int level(std::int64_t cents) { return static_cast<int>(cents / 2500); }

int drawnLevel(int level) { return std::clamp(level, -5, 200); }

int levelY(int level) { return 266 - drawnLevel(level); }

int limitLineY(int year, bool corrected)
{
    double f = corrected ? factor(year) : 1.0;
    // For 1991 corrected, 266 - 154.55 is 111.45, cut to y 111; uncorrected, the line lies at 146.
    return static_cast<int>(266.0 - f * 120.0);
}

std::optional<Statistics> statistics(const Records& read, double f)
{
    // Without this return the average below would divide by a count of zero.
    if (read.empty()) return std::nullopt;
    std::int64_t maximum = std::numeric_limits<std::int64_t>::min();
    std::int64_t minimum = std::numeric_limits<std::int64_t>::max();
    std::int64_t sum = 0;
    for (const Record& r : read) {
        // Husband and wife are truncated apart and then added: 3 cents each at 1.2879 give 3 + 3 =
        // 6, not the 7 of truncating the sum.
        std::int64_t c = shownCents(r.husband, f) + shownCents(r.wife, f);
        maximum = std::max(maximum, c);
        minimum = std::min(minimum, c);
        sum += c;
    }
    // The size is cast to signed so that a negative sum divides as a negative number.
    return Statistics{maximum, minimum, sum / static_cast<std::int64_t>(read.size()),
                      maximum - minimum};
}

std::string amountText(std::int64_t cents)
{
    std::string digits = std::to_string(cents < 0 ? -cents : cents);
    // 5 is padded to 0000005 and written 00000.05; -5 is padded to 000005 and written -0000.05.
    std::size_t width = cents < 0 ? 6 : 7; // with the point and any sign: eight characters
    if (digits.size() < width) digits = std::string(width - digits.size(), '0') + digits;
    std::string text = digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
    return cents < 0 ? "-" + text : text;
}

} // namespace screen
