// The PNG encoder's files read back with libpng, pixel for pixel: a small picture whose pixels
// are written out here, a large one of a pattern that gives every row filter its turn, and the
// sizes it refuses.
#include "app/png_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <vector>

namespace {

// A picture held as 0xRRGGBB values, row after row.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
};

void fillFrom(const void* picture, int y, unsigned char* out)
{
    const auto& p = *static_cast<const Pixels*>(picture);
    for (int x = 0; x < p.width; ++x) {
        const std::uint32_t c = p.rgb[static_cast<std::size_t>(y) * p.width + x];
        out[3 * x] = static_cast<unsigned char>(c >> 16);
        out[3 * x + 1] = static_cast<unsigned char>(c >> 8);
        out[3 * x + 2] = static_cast<unsigned char>(c);
    }
}

std::vector<unsigned char> encoded(const Pixels& p)
{
    std::vector<unsigned char> png;
    EXPECT_TRUE(hl::writePng({p.width, p.height, fillFrom, &p}, png));
    return png;
}

// The file decoded by libpng, which checks every chunk's CRC and the zlib stream's checksum.
Pixels decoded(const std::vector<unsigned char>& png)
{
    Pixels p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        ADD_FAILURE() << image.message;
        return p;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        ADD_FAILURE() << image.message;
        png_image_free(&image);
        return p;
    }
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
        p.rgb.push_back(std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 |
                        bytes[i + 2]);
    return p;
}

void expectSamePicture(const Pixels& expected, const Pixels& got)
{
    ASSERT_EQ(got.width, expected.width);
    ASSERT_EQ(got.height, expected.height);
    ASSERT_EQ(got.rgb.size(), expected.rgb.size());
    int wrong = 0;
    for (std::size_t i = 0; i < expected.rgb.size() && wrong < 10; ++i)
        if (got.rgb[i] != expected.rgb[i]) {
            ++wrong;
            ADD_FAILURE() << "pixel (" << i % expected.width << ", " << i / expected.width
                          << ") is " << std::hex << got.rgb[i] << ", not " << expected.rgb[i];
        }
}

TEST(PngFile, SmallPicturesComeBackPixelForPixel)
{
    const std::vector<Pixels> cases{
        {1, 1, {0x123456}},
        {3, 2, {0xff0000, 0x00ff00, 0x0000ff, 0xffffff, 0x000000, 0x80ff01}},
        {2, 3, {0x010203, 0xfffefd, 0x7f8081, 0x000001, 0xfe0000, 0x00fe00}},
    };
    for (const Pixels& p : cases) {
        SCOPED_TRACE(std::to_string(p.width) + "x" + std::to_string(p.height));
        const std::vector<unsigned char> png = encoded(p);
        // An 8-bit RGB file without interlace, as its header says.
        ASSERT_GT(png.size(), 29u);
        EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
        EXPECT_EQ(png[24], 8);
        EXPECT_EQ(png[25], 2);
        EXPECT_EQ(png[28], 0);
        EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
        expectSamePicture(p, decoded(png));
    }
}

// The channel of a pixel that is the mean of the one to its left and the one above it, give or
// take a little: the rows that the average filter suits.
std::uint32_t averaged(const Pixels& p, int x, int y, int shift)
{
    const std::uint32_t left = x > 0 ? p.rgb.back() >> shift & 0xff : 0;
    const std::uint32_t above =
        p.rgb[static_cast<std::size_t>(y - 1) * p.width + x] >> shift & 0xff;
    return ((left + above) / 2 + (x * y % 3 == 0 ? 1 : 0)) & 0xff;
}

// The size of a 4x window: flat rows as a page has, gradients, a scatter of values, rows of
// means and rows that repeat the one above, so that each filter is the best for some rows, and the
// stream runs over many IDAT chunks.
TEST(PngFile, ALargePatternComesBackPixelForPixel)
{
    Pixels p{2560, 1920, {}};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const auto u = static_cast<std::uint32_t>(x), v = static_cast<std::uint32_t>(y);
            const int band = y % 240;
            std::uint32_t c = 0xf4f4f4;
            if (band < 60)
                c = ((u * 7 + v * 13) & 0xff) << 16 | ((u ^ v) & 0xff) << 8 | (u * v >> 3 & 0xff);
            else if (band < 120)
                c = (u & 0xff) << 16 | (v & 0xff) << 8 | ((u + v) / 2 & 0xff);
            else if (band < 180 && x % 97 < 40)
                c = (u * 2654435761u + v * 40503u) >> 8 & 0xffffff;
            else if (band >= 180 && band < 220)
                c = averaged(p, x, y, 16) << 16 | averaged(p, x, y, 8) << 8 | averaged(p, x, y, 0);
            else if (band >= 220 && band < 230)
                c = u * 2654435761u >> 8 & 0xffffff; // each row the one above it
            p.rgb.push_back(c);
        }
    const std::vector<unsigned char> png = encoded(p);
    expectSamePicture(p, decoded(png));
    // Written twice into the same storage, the second file is the first.
    std::vector<unsigned char> again = png;
    ASSERT_TRUE(hl::writePng({p.width, p.height, fillFrom, &p}, again));
    EXPECT_TRUE(again == png);
}

TEST(PngFile, RefusesSizesOutsideTheFormatsAndX)
{
    const Pixels one{1, 1, {0}};
    const std::vector<std::pair<int, int>> sizes{{0, 1}, {1, 0}, {-1, 5}, {hl::widestPng + 1, 1}};
    for (const auto& [width, height] : sizes) {
        std::vector<unsigned char> png{1, 2, 3};
        EXPECT_FALSE(hl::writePng({width, height, fillFrom, &one}, png)) << width << "x" << height;
        EXPECT_TRUE(png.empty());
    }
}

} // namespace
