// The viewer's icon: a small Balances page drawn from the palette — a tab strip, the plot's
// grid, the husband's (blue), the wife's (pink) and the total (green) balance as step traces,
// and the red savings-limit line — on a square of 16 units that each size scales whole.
// The window's _NET_WM_ICON (the table netWmIcon, worked out at compile time) and the icon
// theme's PNG files are both made from pixel().
#pragma once

#include "draw/palette.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace hl::icon {

constexpr std::array<int, 3> sizes{16, 32, 48}; // pixels; each a whole multiple of units
constexpr int units = 16;
static_assert(sizes[0] % units == 0 && sizes[1] % units == 0 && sizes[2] % units == 0);

// A rectangle in units; later blocks paint over earlier ones.
struct Block {
    int x, y, w, h;
    std::uint32_t colour;
};

namespace pal = hl::palette;

constexpr std::array blocks{
    // the window's edge
    Block{0, 0, 16, 16, pal::textGrey},
    Block{1, 1, 14, 14, pal::black},
    // the tab strip, its first tab current
    Block{2, 2, 4, 2, pal::grid},
    Block{3, 3, 2, 1, pal::white},
    Block{7, 2, 3, 2, pal::grid},
    Block{11, 2, 3, 2, pal::grid},
    // the grid and the savings limit
    Block{2, 9, 12, 1, pal::grid},
    Block{2, 13, 12, 1, pal::grid},
    Block{2, 6, 12, 1, pal::red},
    // the wife's balance
    Block{2, 12, 4, 1, pal::pink},
    Block{6, 11, 4, 1, pal::pink},
    Block{10, 12, 4, 1, pal::pink},
    // the husband's balance
    Block{2, 10, 3, 1, pal::blue},
    Block{5, 9, 4, 1, pal::blue},
    Block{9, 10, 5, 1, pal::blue},
    // the total
    Block{2, 8, 3, 1, pal::green},
    Block{5, 5, 1, 4, pal::green},
    Block{5, 5, 4, 1, pal::green},
    Block{9, 5, 1, 4, pal::green},
    Block{9, 8, 5, 1, pal::green},
};

// The opaque ARGB value of pixel (x, y), counted from the top left, of the icon at the size.
constexpr std::uint32_t pixel(int size, int x, int y)
{
    const int ux = x * units / size;
    const int uy = y * units / size;
    std::uint32_t colour = pal::black;
    for (const Block& b : blocks)
        if (ux >= b.x && ux < b.x + b.w && uy >= b.y && uy < b.y + b.h) colour = b.colour;
    return 0xFF000000u | colour;
}

// _NET_WM_ICON: for each size its width, its height, then its ARGB pixels row by row, as the
// longs of a format-32 property.
constexpr std::size_t netWmIconLongs = [] {
    std::size_t n = 0;
    for (int size : sizes) n += 2 + static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    return n;
}();

constexpr std::array<long, netWmIconLongs> netWmIcon = [] {
    std::array<long, netWmIconLongs> data{};
    std::size_t at = 0;
    for (int size : sizes) {
        data[at++] = size;
        data[at++] = size;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) data[at++] = pixel(size, x, y);
    }
    return data;
}();

} // namespace hl::icon
