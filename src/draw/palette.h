// The palette, written as 0xRRGGBB. The drawing layer turns each colour into the display's
// pixel value once at start; on a 24-bit TrueColor visual the two are the same numbers.
#pragma once

#include "draw/pixel.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace hl::palette {

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t grid = 0x444444;
constexpr std::uint32_t textGrey = 0xAAAAAA;
constexpr std::uint32_t white = 0xFFFFFF;
constexpr std::uint32_t green = 0x60FF60;
constexpr std::uint32_t yellow = 0xFFFF00;
constexpr std::uint32_t red = 0xFF2222;
constexpr std::uint32_t blue = 0x7070FF;
constexpr std::uint32_t pink = 0xFF66AA;

constexpr std::array<std::uint32_t, 9> all{black,  grid, textGrey, white, green,
                                           yellow, red,  blue,     pink};

// The place in the palette of the colour, or of the palette colour nearest to it. The pages
// pass palette colours, found by the first loop alone.
constexpr std::size_t entry(std::uint32_t rgb)
{
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == rgb) return i;
    std::size_t best = 0;
    for (std::size_t i = 1; i < all.size(); ++i)
        if (pixel::distance(pixel::wide(all[i]), pixel::wide(rgb)) <
            pixel::distance(pixel::wide(all[best]), pixel::wide(rgb)))
            best = i;
    return best;
}

} // namespace hl::palette
