// The household's workbooks of the live screen tests, written by the tests: figures chosen so
// that each page they reach is easy to work out from the page models, and a slow workbook that
// keeps an import busy near the data tool's bounds.
#pragma once

#include "data.h"
#include "series_page.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace screen {

// What a workbook holds: for each year a balances sheet whose two balances stay the same every
// day (its rows are 1 January and 31 December), and a series sheet of the files named (without
// ".dat"), each the same number of hundredths (cents, or hundredths of a kWh) every year.
struct BookFigures {
    std::map<int, Record> balances;
    std::map<std::string, std::int32_t> series;
    std::string balancesSheet = "balances-"; // the balances sheets' name before the year
};

// Two households that differ in every file: on the Balances page of 1991 and on the Utilities
// page (its item 0 draws two files, the money and the consumption).
BookFigures householdA();
BookFigures householdB();

// The ODS workbook of the figures.
void writeOdsBook(const std::filesystem::path& path, const BookFigures& figures);
// The same figures as an XLSX workbook whose every balances row carries padding the reader
// parses and leaves alone (phonetic runs of the date cell), each sheet's part close to the
// data tool's bound on the elements of an entry: with a sheet for each year, its import takes
// about the longest a workbook can make it take.
void writeSlowBook(const std::filesystem::path& path, const BookFigures& figures);

// What the viewer reads once the workbook is imported: a year's records, the series files.
Records recordsOf(const BookFigures& figures, int year);
series::Contents contentsOf(const BookFigures& figures);

// The data tool of this build.
std::string dataTool();

} // namespace screen
