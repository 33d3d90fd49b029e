// How the viewer target reads its input as the data files of one page. The first byte picks
// the tab (modulo 8). On the Balances tab the next byte picks the year (modulo 11) and the
// rest is that year's balance file. On a series tab the rest is cut into the files of the
// tab's catalogue list in order, each a length byte and that many bytes (fewer at the end of
// the input); files the input does not reach are missing.
#pragma once

#include "scratch.h"

#include <cstdint>
#include <span>
#include <string>

namespace hl::fuzz {

struct PageFiles {
    int tab = 0;
    Files files;
};

[[nodiscard]] PageFiles readPageFiles(std::span<const std::uint8_t> input);

// The input that gives these files: the Balances year's file, or the tab's files in catalogue
// order up to the last one present (a file left out before it is written empty; at most
// 255 bytes of each).
[[nodiscard]] std::string pageInput(int tab, int year, const Files& files);

} // namespace hl::fuzz
