// The series catalogue: the name of every page, the menu label and data file of every item
// of every page, and the balance file list of the Balances page (one file per year 1991 to
// 2001).
#pragma once

#include <span>
#include <string_view>

namespace hl {

constexpr int tabCount = 8; // tab 0 Balances, tabs 1 to 7 the series pages
constexpr int utilitiesTab = 4;
constexpr int analysisTab = 7;
constexpr int balanceFirstYear = 1991;
constexpr int balanceYears = 11; // 1991 to 2001

struct SeriesEntry {
    std::string_view label; // menu label, drawn whole
    std::string_view file;  // data file in the working directory
};

// The entries of series tab t (1 to 7), item 0 first. The Utilities list ends with the two
// consumption files, which have no menu label and are not items.
[[nodiscard]] std::span<const SeriesEntry> seriesList(int tab);

[[nodiscard]] std::string_view tabName(int tab);             // "Balances", "Income", ...
[[nodiscard]] int itemCount(int tab);                        // menu items of tab 0 to 7
[[nodiscard]] std::string_view itemLabel(int tab, int item); // years on tab 0
[[nodiscard]] const char* seriesFile(int tab, int item);
[[nodiscard]] const char* consumptionFile(int item); // Utilities items 0 and 1 only
[[nodiscard]] const char* balanceFile(int item);     // "sav1991.dat" for item 0

// Every distinct annual series file once, in catalogue order (44 names).
[[nodiscard]] std::span<const std::string_view> seriesFiles();

} // namespace hl
