// An 8-bit RGB picture written as a PNG file, with zlib alone: the file a copy puts on the
// clipboard as image/png.
#pragma once

#include <vector>

namespace hl {

// The widest picture the encoder takes: the widest window X can make.
constexpr int widestPng = 32767;

// A picture given to the encoder a row at a time: fill writes row y's pixels, 3 bytes each
// (red, green, blue), into rgb.
struct RgbRows {
    int width = 0, height = 0;
    void (*fill)(const void* picture, int y, unsigned char* rgb) = nullptr;
    const void* picture = nullptr;
};

// Encodes the rows into png, which is cleared first and keeps its storage from one call to the
// next; false when the size is outside 1..widestPng wide or 1..2^31-1 high, or zlib fails.
[[nodiscard]] bool writePng(const RgbRows& rows, std::vector<unsigned char>& png);

} // namespace hl
