// The figures a page shows for a view (tab, menu item, view mode), read from the data files in
// the working directory: the one source of what the pages draw and of what the copy, the report
// and the accessible tree turn into text.
#pragma once

#include "data/catalogue.h"

#include <array>
#include <cstdint>

namespace hl {

// One drawn year of a series page. A cell is empty where the file ends before that year.
struct SeriesYear {
    int year = 0;
    bool hasMoney = false;
    std::int64_t recorded = 0;  // cents, as the file holds them
    std::int64_t corrected = 0; // cents of the year 2000, truncated toward zero
    bool hasConsumption = false;
    std::int32_t consumption = 0; // hundredths of a kWh
};

// The years the series plot draws as levels: 1967 to 1999 (1966 only starts the first riser,
// 2000 is loaded and never drawn).
constexpr int drawnFirstYear = 1967;
constexpr int drawnYearCount = 33;

// A trace draws the leading rows that hold its figure. The corrected cents divided by a page's
// divisor give the level that the product divided in double precision gives: truncating to
// whole cents first never changes the whole part of a quotient, and a double quotient short of
// a whole number never rounds onto it (the product has finer steps than the quotient).
struct SeriesFigures {
    bool showsRecorded = false;    // view mode 0 or 2
    bool showsCorrected = false;   // view mode 1 or 2
    bool showsConsumption = false; // Utilities items 0 and 1
    int years = 0;                 // rows, from 1967 up to the last year a file holds
    SeriesYear start{};            // 1966: only the height the first riser starts from
    std::array<SeriesYear, drawnYearCount> rows{};
};

// One day of the Balances page, both balances and their sum in the view's money.
struct BalanceDay {
    int month = 1, day = 1; // of the year shown
    std::int64_t husband = 0, wife = 0, sum = 0;
};

// What the Balances page prints beside its plot: maximum, minimum, average and swing of the
// summed balance, as the page writes them; none when the file gives no record.
struct BalanceFigures {
    int year = balanceFirstYear;
    bool corrected = false; // view mode 1; any other mode shows the money as recorded
    double factor = 1.0;    // what every balance was multiplied by: the year's factor, or 1
    int days = 0;           // whole records read
    std::array<BalanceDay, 366> rows{}; // rows from days on are left as an earlier read left them
    std::int64_t maximum = 0, minimum = 0, average = 0, swing = 0;
};

struct PageFigures {
    int tab = 0, item = 0, mode = 0;
    SeriesFigures series;    // tabs 1 to 7
    BalanceFigures balances; // tab 0
};

// Reads the files of the view's page and item and fills figures; a missing or short file
// gives the rows it holds. tab, item and mode outside their ranges are taken as 0.
void readPageFigures(int tab, int item, int mode, PageFigures& figures);

// The same for one kind of page, into a part the caller keeps: a series page (tab 1 to 7;
// any other is taken as 1) and the Balances page.
void readSeriesFigures(int tab, int item, int mode, SeriesFigures& figures);
void readBalanceFigures(int item, int mode, BalanceFigures& figures);

// Money of entry i (the year 1966 + i) in year-2000 money: the product in double precision,
// truncated toward zero, as both pages correct it.
[[nodiscard]] std::int64_t correctedCents(std::int32_t cents, int i);

// Cents as the Balances page prints a statistic, the one way it is written: every digit, the
// point before the last two, "-" before a negative amount, zero-padded to eight characters
// ("00012.34", "-0012.34"); longer amounts are written whole. Returns the length written to
// text (at most 21 characters, "-92233720368547758.08", and a NUL).
int statisticText(std::int64_t cents, std::array<char, 24>& text);

} // namespace hl
