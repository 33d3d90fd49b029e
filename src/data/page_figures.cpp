// The figures of a page: the series files read as the series plot reads them, the year's
// balances as the Balances plot reads them, and the statistics it prints.
#include "data/page_figures.h"

#include "data/convert.h"
#include "data/factors.h"
#include "data/reader.h"
#include "data/scales.h"

#include <algorithm>

namespace hl {
namespace {

constexpr std::array<int, 12> monthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

std::int64_t corrected(std::int32_t cents, double factor)
{
    return toInt64(static_cast<double>(cents) * factor);
}

// Entries 1 to 33 of seriesValues that the last getSeries read: the years a trace draws.
int drawnCount() { return std::clamp(seriesCount - 1, 0, drawnYearCount); }

void readSeries(int tab, int item, int mode, SeriesFigures& f)
{
    f = SeriesFigures{};
    f.showsRecorded = mode == 0 || mode == 2;
    f.showsCorrected = mode == 1 || mode == 2;
    f.showsConsumption = tab == utilitiesTab && item <= 1;
    for (int k = 0; k < drawnYearCount; ++k) f.rows[k].year = drawnFirstYear + k;
    getSeries(seriesFile(tab, item));
    const int money = drawnCount();
    for (int k = 0; k < money; ++k) {
        SeriesYear& y = f.rows[k];
        y.hasMoney = true;
        y.recorded = seriesValues[k + 1];
        y.corrected = correctedCents(seriesValues[k + 1], k + 1);
    }
    int energy = 0;
    if (f.showsConsumption) {
        getSeries(consumptionFile(item));
        energy = drawnCount();
        for (int k = 0; k < energy; ++k) {
            f.rows[k].hasConsumption = true;
            f.rows[k].consumption = seriesValues[k + 1];
        }
    }
    f.years = std::max(money, energy);
}

void dateOf(int year, int dayOfYear, BalanceDay& d)
{
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    int m = 0;
    for (; m < 11; ++m) {
        const int length = monthDays[m] + (m == 1 && leap ? 1 : 0);
        if (dayOfYear < length) break;
        dayOfYear -= length;
    }
    d.month = m + 1;
    d.day = dayOfYear + 1;
}

void readBalances(int item, int mode, BalanceFigures& f)
{
    f = BalanceFigures{};
    f.year = balanceFirstYear + item;
    f.corrected = mode == 1;
    const double factor = f.corrected ? factorOf(f.year - seriesFirstYear) : 1.0;
    const int most = balanceDays(item);
    std::int64_t sum = 0;
    if (openData(balanceFile(item), static_cast<std::size_t>(most) * 8)) {
        while (f.days < most) {
            const std::int32_t h = getInt();
            const std::int32_t w = getInt();
            if (readFailed()) break;
            BalanceDay& d = f.rows[f.days];
            dateOf(f.year, f.days, d);
            d.husband = corrected(h, factor);
            d.wife = corrected(w, factor);
            d.sum = d.husband + d.wife;
            if (f.days == 0 || d.sum > f.maximum) f.maximum = d.sum;
            if (f.days == 0 || d.sum < f.minimum) f.minimum = d.sum;
            sum += d.sum;
            ++f.days;
        }
        closeData();
    }
    if (f.days == 0) return;
    f.average = sum / f.days;
    f.swing = f.maximum - f.minimum;
}

} // namespace

std::int64_t correctedCents(std::int32_t cents, int i) { return corrected(cents, factorOf(i)); }

void readPageFigures(int tab, int item, int mode, PageFigures& figures)
{
    if (tab < 0 || tab >= tabCount) tab = 0;
    if (item < 0 || item >= itemCount(tab)) item = 0;
    if (mode < 0 || mode > 2) mode = 0;
    figures.tab = tab;
    figures.item = item;
    figures.mode = mode;
    if (tab == 0)
        readBalances(item, mode, figures.balances);
    else
        readSeries(tab, item, mode, figures.series);
}

int statisticText(std::int64_t cents, std::array<char, 24>& text)
{
    std::uint64_t magnitude = static_cast<std::uint64_t>(cents);
    if (cents < 0) magnitude = 0 - magnitude; // also right for the lowest value
    const int padded = cents < 0 ? 6 : 7;     // digits that, with the point, make eight
    std::array<char, 20> digits{};            // lowest first
    int n = 0;
    while (magnitude > 0 || n < padded) {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    int out = 0;
    if (cents < 0) text[out++] = '-';
    for (; n > 0; --n) {
        if (n == 2) text[out++] = '.';
        text[out++] = digits[n - 1];
    }
    text[out] = '\0';
    return out;
}

} // namespace hl
