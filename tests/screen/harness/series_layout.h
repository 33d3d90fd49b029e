// What the series pages show, as fixed by their layout: the catalogue of items and files, the
// scales, the factors, the texts and the colours. The tests' own copy, kept apart from the viewer.
#pragma once

#include "layout_colours.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace series {

namespace colour {
constexpr std::uint32_t black = screen::black;
constexpr std::uint32_t grid = screen::gridGrey;
constexpr std::uint32_t text = screen::textGrey;
constexpr std::uint32_t white = screen::white;
constexpr std::uint32_t green = screen::green;
constexpr std::uint32_t yellow = screen::yellow;
constexpr std::uint32_t red = screen::red;
} // namespace colour

constexpr int balancesTab = 0;
constexpr int utilitiesTab = 4;
constexpr int summaryTab = 6;
constexpr int analysisTab = 7;

// Items of each tab's menu, tab 0 (the years 1991 to 2001) first.
constexpr std::array<int, 8> itemCount{11, 6, 6, 5, 6, 7, 5, 8};

struct Item {
    std::string_view label;
    std::string_view file;
};
// Tab t's items, t from 1 to 7.
[[nodiscard]] Item item(int tab, int index);
// The consumption file of Utilities item 0 ("elekwh.dat") or 1 ("gaskwh.dat").
[[nodiscard]] std::string_view consumptionFile(int index);
// The 44 distinct annual series files, each once.
[[nodiscard]] const std::array<std::string_view, 44>& seriesFiles();

// The currency placeholder of the label tables becomes the byte 0xA3 on screen.
[[nodiscard]] std::string shown(std::string_view label);

[[nodiscard]] std::string_view heading(int tab);
// The tab strip above every page, the Balances page's too.
[[nodiscard]] std::string_view tabLabel(int tab);
[[nodiscard]] int tabLabelX(int tab);
// The option texts, as shown (option 1 with the currency sign).
[[nodiscard]] std::string optionText(int option);
[[nodiscard]] std::uint32_t optionColour(int option);

// The scale selector and what it picks: divisor, baseline and label set of the money scale.
[[nodiscard]] int selector(int tab, int item);
[[nodiscard]] std::int32_t moneyDivisor(int selector);
[[nodiscard]] int baseline(int selector);
[[nodiscard]] std::string scaleLabel(int selector, int row); // as shown, rows from the top
[[nodiscard]] std::int32_t consumptionDivisor(int item);
[[nodiscard]] std::string_view energyLabel(int item, int row);
[[nodiscard]] std::string_view decadeLabel(int decade);

// Year-2000 money per unit of the year 1966 + i.
[[nodiscard]] double factor(int entry);

// The plot area's grid.
constexpr int plotLeft = 79, plotRight = 279, plotTop = 66, plotBottom = 266;

// The online book: the base address and each tab's page path as the link line shows it.
constexpr std::string_view book = HL_BOOK;
[[nodiscard]] std::string_view pagePath(int tab);

} // namespace series
