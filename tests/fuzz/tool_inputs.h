// How the data tool's targets read their input. The source target: the first byte picks the
// source (modulo 12: series.csv, then balances-1991.csv to balances-2001.csv) and, divided by
// 12, the date order (modulo 3: each file's own, D/M/Y, M/D/Y); the rest is its text. The export
// target: the input is a run of data files, each a byte that picks the name (modulo 55: the 44
// series files in catalogue order, then sav1991.dat to sav2001.dat), two bytes of length (most
// significant first) and that many bytes (fewer at the end).
#pragma once

#include "scratch.h"

#include "rules/import_rules.h"

#include <cstdint>
#include <span>
#include <string>

namespace hl::fuzz {

struct Source {
    std::string name; // "series.csv" or "balances-YYYY.csv"
    int year = 0;     // of a balances source; 0 for series.csv
    std::string text;
    tool::DateOrder dates = tool::DateOrder::fromFile;
};

[[nodiscard]] Source readSource(std::span<const std::uint8_t> input);
[[nodiscard]] std::string sourceInput(const Source& source);

[[nodiscard]] Files readDataFiles(std::span<const std::uint8_t> input);
[[nodiscard]] std::string dataFilesInput(const Files& files); // names outside the list are left out

} // namespace hl::fuzz
