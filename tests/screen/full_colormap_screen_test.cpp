// A full colormap on an 8-bit PseudoColor screen: before the viewer starts, another client takes
// every free cell read-write, so that the viewer can share only colours the screen's own cells
// hold (black, white and a few more) and must draw every other colour in the nearest cell held.
#include "household.h"
#include "series_checks.h"

#include <X11/Xlib.h>
#include <array>
#include <cstdio>
#include <vector>

namespace {

struct Stand {
    std::uint32_t colour; // of the palette
    std::uint32_t cell;   // the colour of the cells taken that stands for it
};
// Each taken colour is one step from its palette colour in every channel (squared distance 3):
// nearer than any other colour but the palette colour itself, which the viewer shares when the
// screen holds it already (as Xvfb's own cells hold 0xAAAAAA and 0xFFFF00). Black and white
// are the screen's own cells.
constexpr std::array<Stand, 9> stands{{{screen::black, 0x000000},
                                       {screen::white, 0xFFFFFF},
                                       {screen::gridGrey, 0x454545},
                                       {screen::textGrey, 0xABABAB},
                                       {screen::green, 0x61FE61},
                                       {screen::yellow, 0xFEFE01},
                                       {screen::red, 0xFE2323},
                                       {screen::blue, 0x7171FE},
                                       {screen::pink, 0xFE67AB}}};
constexpr std::size_t firstTaken = 2; // the stands after black and white

std::string hex(std::uint32_t rgb)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", rgb);
    return text;
}

int distance(std::uint32_t a, std::uint32_t b)
{
    int sum = 0;
    for (int shift : {16, 8, 0}) {
        int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        sum += d * d;
    }
    return sum;
}

XColor xcolour(unsigned long pixel, std::uint32_t rgb)
{
    auto wide = [](std::uint32_t v) { return static_cast<unsigned short>((v & 0xFF) * 0x101); };
    return XColor{pixel, wide(rgb >> 16), wide(rgb >> 8), wide(rgb), DoRed | DoGreen | DoBlue, 0};
}

// Every free cell of the default colormap, taken read-write and given the stands' colours in
// turn, for as long as the object lives.
class TakenCells {
  public:
    TakenCells()
    {
        unsigned long pixel;
        while (XAllocColorCells(display(), map(), False, nullptr, 0, &pixel, 1))
            pixels_.push_back(pixel);
        std::vector<XColor> colours;
        for (std::size_t i = 0; i < pixels_.size(); ++i)
            colours.push_back(
                xcolour(pixels_[i], stands[firstTaken + i % (stands.size() - firstTaken)].cell));
        XStoreColors(display(), map(), colours.data(), static_cast<int>(colours.size()));
        XSync(display(), False);
    }
    ~TakenCells()
    {
        XFreeColors(display(), map(), pixels_.data(), static_cast<int>(pixels_.size()), 0);
        XSync(display(), False);
    }
    TakenCells(const TakenCells&) = delete;
    TakenCells& operator=(const TakenCells&) = delete;

    [[nodiscard]] std::size_t count() const { return pixels_.size(); }

    // The colours of all 256 cells of the colormap, 8 bits a channel.
    [[nodiscard]] static std::vector<std::uint32_t> held()
    {
        std::vector<XColor> cells(256);
        for (std::size_t i = 0; i < cells.size(); ++i) cells[i].pixel = i;
        XQueryColors(display(), map(), cells.data(), static_cast<int>(cells.size()));
        std::vector<std::uint32_t> out;
        for (const XColor& c : cells)
            out.push_back(std::uint32_t{c.red} >> 8 << 16 | std::uint32_t{c.green} >> 8 << 8 |
                          std::uint32_t{c.blue} >> 8);
        return out;
    }

  private:
    static Display* display() { return screen::server().display(); }
    static Colormap map() { return DefaultColormap(display(), screen::server().screen()); }
    std::vector<unsigned long> pixels_;
};

// The shot with every cell colour read as the palette colour it stands for.
xdrive::Picture asPalette(xdrive::Picture shot)
{
    for (std::uint32_t& pixel : shot.pixels)
        for (const Stand& s : stands)
            if (pixel == s.cell) {
                pixel = s.colour;
                break;
            }
    return shot;
}

class FullColormap : public series::SeriesTest {
  protected:
    void SetUp() override
    {
        // Nothing more can be allocated: a colour no cell holds is refused.
        XColor other = xcolour(0, 0x123456);
        ASSERT_GT(cells_.count(), 0u);
        ASSERT_FALSE(XAllocColor(
            screen::server().display(),
            DefaultColormap(screen::server().display(), screen::server().screen()), &other));
        // The screen's own cells hold nothing as near to a palette colour as its taken cell,
        // other than the palette colour itself.
        for (std::uint32_t rgb : TakenCells::held())
            for (const Stand& s : stands) {
                if (rgb == s.cell || rgb == s.colour) continue;
                ASSERT_GT(distance(rgb, s.colour), distance(s.cell, s.colour))
                    << "the colormap holds " << hex(rgb) << " near " << hex(s.colour);
            }
        series::writeDefaultFiles(folder());
        folder().writeYear(1991, screen::householdYear(1991));
        start();
    }

    TakenCells cells_;
};

TEST_F(FullColormap, EveryColourIsDrawnInTheNearestCellHeld)
{
    {
        SCOPED_TRACE("Balances");
        EXPECT_TRUE(screen::looksLike(screen::server(), asPalette(shot()),
                                      screen::balancesPage(screen::householdPage(1991))));
    }
    for (int tab : {1, series::utilitiesTab}) {
        SCOPED_TRACE(std::string(series::tabLabel(tab)));
        series::expectPage(asPalette(drawWindow(tab)), page(series::View::fresh(tab)));
    }
}

} // namespace
