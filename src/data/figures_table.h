// A page's figures as a table of text, in UTF-8: tab-separated (the copy's text and the
// report), comma-separated, or HTML. The layout:
//   a heading line: "PAGE: ITEM, VIEW" (Balances: "Balances: YEAR, VIEW");
//   a line of column names with their units ("Year", "As recorded (£)",
//   "Inflation-corrected (£ of 2000)", "Consumption (kWh)"; Balances: "Date", "Husband (£)",
//   "Wife (£)", "Sum (£)");
//   one line per year or day, amounts with two decimals and "-" for a negative one, an empty
//   cell where a file ends early;
//   on the Balances page, an empty line and the four statistics as the page prints them.
// Every line ends in "\n"; the HTML form is one <table> of the same cells.
#pragma once

#include "data/page_figures.h"

#include <cstddef>
#include <span>

namespace hl {

enum class TableForm { text, csv, html };

// Bytes that hold the table of any page in any form, the longest figures included.
constexpr std::size_t tableCapacity = 64 * 1024;

// Writes the table into out and returns its length. A table longer than out is cut at
// out's end; the length returned is then the whole table's.
std::size_t writeFiguresTable(const PageFigures& figures, TableForm form, std::span<char> out);

} // namespace hl
