// Palette colours as a display's pixel values: from TrueColor channel masks, by the nearest cell
// of a colormap, and black and white on a monochrome display.
#include "draw/palette.h"
#include "draw/pixel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <vector>

namespace hl {
namespace {

std::string hex(std::uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", v);
    return text;
}

struct Case {
    std::uint32_t rgb;
    std::uint32_t pixel;
};

void expectPixels(const pixel::Masks& masks, const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(hex(pixel::trueColour(masks, c.rgb)), hex(c.pixel)) << "colour " << hex(c.rgb);
}

TEST(TrueColourPixel, FiveSixFiveKeepsTheTopBitsOfEachChannel)
{
    // red 5 bits at 11, green 6 bits at 5, blue 5 bits at 0: v >> 3, v >> 2, v >> 3.
    expectPixels({0xF800, 0x07E0, 0x001F}, {
                                               {palette::black, 0x0000},
                                               {palette::grid, 0x4228},     // 8, 17, 8
                                               {palette::textGrey, 0xAD55}, // 21, 42, 21
                                               {palette::white, 0xFFFF},
                                               {palette::green, 0x67EC},  // 12, 63, 12
                                               {palette::yellow, 0xFFE0}, // 31, 63, 0
                                               {palette::red, 0xF904},    // 31, 8, 4
                                               {palette::blue, 0x739F},   // 14, 28, 31
                                               {palette::pink, 0xFB35},   // 31, 25, 21
                                               {0x070307, 0x0000},        // below one step: nothing
                                               {0x080408, 0x0821}, // one step in each channel
                                           });
}

TEST(TrueColourPixel, EightEightEightIsThePaletteItself)
{
    for (std::uint32_t rgb : palette::all)
        EXPECT_EQ(hex(pixel::trueColour({0xFF0000, 0x00FF00, 0x0000FF}, rgb)), hex(rgb));
}

TEST(TrueColourPixel, ChannelsGoWhereTheirMasksAre)
{
    // Blue in the high byte, red in the low one; and a 32-bit pixel with the channels one byte up.
    expectPixels({0x0000FF, 0x00FF00, 0xFF0000},
                 {{palette::red, 0x2222FF}, {palette::blue, 0xFF7070}, {palette::pink, 0xAA66FF}});
    expectPixels({0xFF000000, 0x00FF0000, 0x0000FF00},
                 {{palette::red, 0xFF222200}, {palette::white, 0xFFFFFF00}});
}

TEST(TrueColourPixel, TenTenTenScalesUpSoThatFullIsTheChannelsMaximum)
{
    // v * 1023 / 255 rounded: 0x44 -> 273, 0xAA -> 682, 0x60 -> 385, 0x22 -> 136, 0x70 -> 449,
    // 0x66 -> 409, 0xFF -> 1023; red at 20, green at 10, blue at 0.
    expectPixels({0x3FF00000, 0x000FFC00, 0x000003FF}, {
                                                           {palette::black, 0x00000000},
                                                           {palette::grid, 0x11144511},
                                                           {palette::textGrey, 0x2AAAAAAA},
                                                           {palette::white, 0x3FFFFFFF},
                                                           {palette::green, 0x181FFD81},
                                                           {palette::yellow, 0x3FFFFC00},
                                                           {palette::red, 0x3FF22088},
                                                           {palette::blue, 0x1C1707FF},
                                                           {palette::pink, 0x3FF666AA},
                                                           {0x010101, 0x00401004}, // 1 -> 4
                                                       });
}

TEST(TrueColourPixel, ChannelWidthsFromOneToSixteenBits)
{
    const std::array<std::pair<std::uint32_t, std::uint32_t>, 6> full{
        {{0x1, 0x1}, {0x7, 0x7}, {0xFF, 0xFF}, {0x3FF, 0x3FF}, {0xFFF, 0xFFF}, {0xFFFF, 0xFFFF}}};
    for (auto [mask, top] : full) {
        EXPECT_EQ(pixel::channel(0xFF, mask), top) << "mask " << hex(mask);
        EXPECT_EQ(pixel::channel(0x00, mask), 0u) << "mask " << hex(mask);
    }
    EXPECT_EQ(pixel::channel(0x80, 0x1), 1u); // one bit: the top bit
    EXPECT_EQ(pixel::channel(0x7F, 0x1), 0u);
    EXPECT_EQ(pixel::channel(0x80, 0xFFF), 0x808u); // 128 * 4095 / 255 = 2055.5, rounded
    EXPECT_EQ(pixel::channel(0x12, 0), 0u);         // a visual without the channel
}

constexpr pixel::Wide cellBlack{0, 0, 0};
constexpr pixel::Wide cellWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr pixel::Wide cellGrey{0x4444, 0x4444, 0x4444};
constexpr pixel::Wide cellRed{0xFFFF, 0, 0};
constexpr pixel::Wide cellDarkGreen{0, 0x8000, 0};

TEST(NearestCell, TakesTheCellClosestInRgb)
{
    const std::array<pixel::Wide, 5> cells{cellBlack, cellWhite, cellGrey, cellRed, cellDarkGreen};
    const std::array<Case, 7> cases{{
        {palette::grid, 2},     // held exactly
        {palette::black, 0},    // held exactly
        {palette::red, 3},      // 0x2222 off in green and blue, far from the greys
        {palette::textGrey, 1}, // 0x5555 from white in each channel, 0x6666 from grey
        {palette::green, 4},    // dark green beats grey and white on the sum of squares
        {palette::yellow, 1},   // white: only blue differs
        {0x808080, 2},          // 0x3C3C from grey in each channel, 0x7F7F from white
    }};
    for (const Case& c : cases)
        EXPECT_EQ(pixel::nearest(cells, pixel::wide(c.rgb)), c.pixel) << "colour " << hex(c.rgb);
}

TEST(NearestCell, FirstOfEquallyNearAndNoneHeld)
{
    const std::array<pixel::Wide, 3> twice{cellWhite, cellBlack, cellBlack};
    EXPECT_EQ(pixel::nearest(twice, cellBlack), 1u);
    const std::array<pixel::Wide, 2> blackAndWhite{cellBlack, cellWhite};
    EXPECT_EQ(pixel::nearest(blackAndWhite, pixel::wide(0x808080)),
              1u); // 0x8080: nearer 0xFFFF than 0
    EXPECT_EQ(pixel::nearest(blackAndWhite, pixel::wide(0x7F7F7F)), 0u);
    EXPECT_EQ(pixel::nearest({}, cellBlack), 0u);
}

TEST(NearestCell, ColoursWidenSoThatFullIsFull)
{
    EXPECT_EQ(pixel::wide(0xFF0080).red, 0xFFFF);
    EXPECT_EQ(pixel::wide(0xFF0080).green, 0x0000);
    EXPECT_EQ(pixel::wide(0xFF0080).blue, 0x8080);
    EXPECT_EQ(pixel::distance(pixel::wide(0x000000), pixel::wide(0xFFFFFF)),
              3ull * 0xFFFF * 0xFFFF);
}

TEST(MonochromePixel, BlackStaysBlackEveryOtherColourIsWhite)
{
    // A server may give black the pixel 1 and white 0.
    for (auto [black, white] : {std::pair{0u, 1u}, std::pair{1u, 0u}})
        for (std::uint32_t rgb : palette::all)
            EXPECT_EQ(pixel::mono(rgb, black, white), rgb == palette::black ? black : white)
                << "colour " << hex(rgb) << ", black " << black;
    EXPECT_EQ(pixel::mono(0x000001, 0, 1), 1u);
}

TEST(PaletteEntry, EveryColourFindsItsOwnPlaceOthersTheNearest)
{
    for (std::size_t i = 0; i < palette::all.size(); ++i)
        EXPECT_EQ(palette::entry(palette::all[i]), i) << hex(palette::all[i]);
    EXPECT_EQ(palette::all[palette::entry(0xFE2020)], palette::red);
    EXPECT_EQ(palette::all[palette::entry(0x101010)], palette::black);
}

} // namespace
} // namespace hl
