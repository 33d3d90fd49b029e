// Turning a palette colour 0xRRGGBB into a display's pixel value, without X: from a TrueColor
// visual's channel masks, by the nearest of a colormap's cells, or black and white.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace hl::pixel {

// The channel masks of a TrueColor (or DirectColor) visual; each one contiguous bits.
struct Masks {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
};

// An 8-bit channel value in a channel of the mask: its top bits when the channel is narrower,
// scaled up so that 0xFF is the channel's maximum when it is wider.
constexpr std::uint32_t channel(std::uint32_t value, std::uint32_t mask)
{
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    std::uint64_t v = value & 0xFF;
    if (bits <= 8) {
        v >>= 8 - bits;
    } else {
        const std::uint64_t top = (std::uint64_t{1} << bits) - 1;
        v = (v * top + 127) / 255;
    }
    return static_cast<std::uint32_t>(v << shift) & mask;
}

constexpr std::uint32_t trueColour(const Masks& masks, std::uint32_t rgb)
{
    return channel(rgb >> 16, masks.red) | channel(rgb >> 8, masks.green) |
           channel(rgb, masks.blue);
}

// A colour as a colormap holds it: 16 bits per channel.
struct Wide {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
};

// 0xRRGGBB with each channel widened to 16 bits, 0xFF to 0xFFFF.
constexpr Wide wide(std::uint32_t rgb)
{
    auto widen = [](std::uint32_t v) { return static_cast<std::uint16_t>((v & 0xFF) * 0x101); };
    return {widen(rgb >> 16), widen(rgb >> 8), widen(rgb)};
}

// The square of the distance between two colours in RGB space.
constexpr std::uint64_t distance(const Wide& a, const Wide& b)
{
    auto square = [](int d) { return static_cast<std::uint64_t>(std::int64_t{d} * d); };
    return square(a.red - b.red) + square(a.green - b.green) + square(a.blue - b.blue);
}

// The index of the cell nearest to the colour, the first of equally near ones; 0 when empty.
constexpr std::size_t nearest(std::span<const Wide> cells, const Wide& colour)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < cells.size(); ++i)
        if (distance(cells[i], colour) < distance(cells[best], colour)) best = i;
    return best;
}

// On a monochrome display black stays black and every other colour is white.
constexpr std::uint32_t mono(std::uint32_t rgb, std::uint32_t blackPixel, std::uint32_t whitePixel)
{
    return (rgb & 0xFFFFFF) == 0 ? blackPixel : whitePixel;
}

} // namespace hl::pixel
