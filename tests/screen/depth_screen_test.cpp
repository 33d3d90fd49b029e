// Every page drawn from scratch on a server of this program's depth (8-bit PseudoColor, 16-bit
// 5-6-5 and 10-bit TrueColor beside 24-bit): the window, read back as RGB through the server's
// colormap, shows each pixel of the page models in its palette colour as closely as the
// screen can show that colour.
#include "household.h"
#include "series_checks.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::array<std::uint32_t, 9> palette{screen::black, screen::gridGrey, screen::textGrey,
                                               screen::white, screen::green,    screen::yellow,
                                               screen::red,   screen::blue,     screen::pink};

std::string hex(std::uint32_t rgb)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", rgb);
    return text;
}

// The shot in palette colours: a pixel the screen cannot tell from a palette colour becomes
// that colour, any other stays as it was read. Since the screen tells the nine colours apart
// (checked below), a pixel then equals the model's colour exactly when it shows that colour
// within the screen's precision, and the models' exact comparisons serve at every depth.
xdrive::Picture inPalette(const xdrive::Picture& shot)
{
    const xdrive::Precision precision = xdrive::precision(screen::server());
    xdrive::Picture out = shot;
    for (std::uint32_t& pixel : out.pixels)
        for (std::uint32_t colour : palette)
            if (precision.same(colour, pixel)) pixel = colour;
    return out;
}

// The bits per channel the default visual keeps of an 8-bit channel, from Xvfb's visuals:
// 5-6-5 at 16; 8 at 24; 10 at 30, of which a picture keeps 8; and 8 significant bits in the
// 8-bit PseudoColor colormap.
std::array<int, 3> bitsKept(int depth)
{
    if (depth == 16) return {5, 6, 5};
    return {8, 8, 8};
}

TEST(ScreenPrecision, IsTheVisualsAndTellsTheNineColoursApart)
{
    const xdrive::Precision precision = xdrive::precision(screen::server());
    EXPECT_EQ(precision.bits, bitsKept(HL_SCREEN_DEPTH));
    for (std::size_t i = 0; i < palette.size(); ++i)
        for (std::size_t j = i + 1; j < palette.size(); ++j)
            EXPECT_FALSE(precision.same(palette[i], palette[j]))
                << hex(palette[i]) << " and " << hex(palette[j]) << " look the same";
}

// The Balances page of the household's 1991 (three level traces, the savings limit, the
// statistics) and the series pages of the default files.
class PagesAtDepth : public series::SeriesTest {
  protected:
    PagesAtDepth() = default;
    explicit PagesAtDepth(screen::SessionOptions options) : SeriesTest(std::move(options)) {}
    void SetUp() override
    {
        series::writeDefaultFiles(folder());
        folder().writeYear(1991, screen::householdYear(1991));
        start();
    }
    void expectEveryTab()
    {
        SeriesTest::expectEveryTab(screen::balancesPage(screen::householdPage(1991)), inPalette);
    }
};

TEST_F(PagesAtDepth, EveryTabDrawnFromScratchShowsThePaletteColours) { expectEveryTab(); }

// The window enlarged through RENDER keeps every pixel's colour on this visual.
class PagesAtDepthAt2x : public PagesAtDepth {
  protected:
    PagesAtDepthAt2x() : PagesAtDepth(screen::SessionOptions().withArguments({"--scale", "2"})) {}
};

TEST_F(PagesAtDepthAt2x, EveryTabIsThe1xTabEnlarged)
{
    ASSERT_EQ(scale(), 2);
    expectEveryTab();
}

} // namespace
