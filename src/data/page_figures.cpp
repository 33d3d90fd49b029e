// The figures of a page: the series files and the year's balances read as the plots draw them,
// and the statistics the Balances page prints.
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

// Entry i of seriesValues (the year 1966 + i) as money.
void moneyOf(int i, SeriesYear& y)
{
    y.hasMoney = true;
    y.recorded = seriesValues[i];
    y.corrected = correctedCents(seriesValues[i], i);
}

void consumptionOf(int i, SeriesYear& y)
{
    y.hasConsumption = true;
    y.consumption = seriesValues[i];
}

void readSeries(int tab, int item, int mode, SeriesFigures& f)
{
    f = SeriesFigures{};
    f.showsRecorded = mode == 0 || mode == 2;
    f.showsCorrected = mode == 1 || mode == 2;
    f.showsConsumption = tab == utilitiesTab && item <= 1;
    f.start.year = seriesFirstYear;
    for (int k = 0; k < drawnYearCount; ++k) f.rows[k].year = drawnFirstYear + k;
    getSeries(seriesFile(tab, item));
    const int money = drawnCount();
    if (money > 0) moneyOf(0, f.start);
    for (int k = 0; k < money; ++k) moneyOf(k + 1, f.rows[k]);
    int energy = 0;
    if (f.showsConsumption) {
        getSeries(consumptionFile(item));
        energy = drawnCount();
        if (energy > 0) consumptionOf(0, f.start);
        for (int k = 0; k < energy; ++k) consumptionOf(k + 1, f.rows[k]);
    }
    f.years = std::max(money, energy);
}

// The day after d in year (month and day only): the dates are counted along as the records are
// read, from 1 January.
void nextDate(int year, const BalanceDay& d, BalanceDay& next)
{
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    const int length = monthDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
    const bool monthEnds = d.day == length && d.month < 12;
    next.month = monthEnds ? d.month + 1 : d.month;
    next.day = monthEnds ? 1 : d.day + 1;
}

void readBalances(int item, int mode, BalanceFigures& f)
{
    // Every member but the rows, which are written as far as the records go: the page reads its
    // figures on every draw, and clearing 366 days each time would cost it more than the rest.
    f.days = 0;
    f.maximum = f.minimum = f.average = f.swing = 0;
    f.year = balanceFirstYear + item;
    f.corrected = mode == 1;
    f.factor = f.corrected ? factorOf(f.year - seriesFirstYear) : 1.0;
    const int most = balanceDays(item);
    std::int64_t sum = 0;
    if (openData(balanceFile(item), static_cast<std::size_t>(most) * 8)) {
        while (f.days < most) {
            const std::int32_t h = getInt();
            const std::int32_t w = getInt();
            if (readFailed()) break;
            BalanceDay& d = f.rows[f.days];
            if (f.days == 0)
                d.month = d.day = 1;
            else
                nextDate(f.year, f.rows[f.days - 1], d);
            d.husband = corrected(h, f.factor);
            d.wife = corrected(w, f.factor);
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

int itemIn(int tab, int item) { return item < 0 || item >= itemCount(tab) ? 0 : item; }
int modeIn(int mode) { return mode < 0 || mode > 2 ? 0 : mode; }

} // namespace

std::int64_t correctedCents(std::int32_t cents, int i) { return corrected(cents, factorOf(i)); }

void readPageFigures(int tab, int item, int mode, PageFigures& figures)
{
    if (tab < 0 || tab >= tabCount) tab = 0;
    figures.tab = tab;
    figures.item = itemIn(tab, item);
    figures.mode = modeIn(mode);
    if (tab == 0)
        readBalances(figures.item, figures.mode, figures.balances);
    else
        readSeries(tab, figures.item, figures.mode, figures.series);
}

void readSeriesFigures(int tab, int item, int mode, SeriesFigures& figures)
{
    if (tab < 1 || tab >= tabCount) tab = 1;
    readSeries(tab, itemIn(tab, item), modeIn(mode), figures);
}

void readBalanceFigures(int item, int mode, BalanceFigures& figures)
{
    readBalances(itemIn(0, item), modeIn(mode), figures);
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
