// The expected picture of a series page, drawn from the layout's coordinates, colours and
// rules: rectangles and lines pixel by pixel, texts with the glyphs of the server's default font.
// Every pixel remembers what put it there, so that a difference can be named.
#pragma once

#include "data.h"
#include "support/rect.h"

#include "xdriver/xdriver.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace series {

using screen::Values;
// What each series file gives the viewer: its whole values, at most 35. A missing file is absent.
using Contents = std::map<std::string, Values>;

// The pixels a text sets, relative to the left end of its baseline, in the default font.
class Glyphs {
  public:
    explicit Glyphs(xdrive::Server& server) : server_(server) {}
    struct Offset {
        int dx = 0;
        int dy = 0;
    };
    const std::vector<Offset>& of(const std::string& bytes);

  private:
    xdrive::Server& server_;
    std::map<std::string, std::vector<Offset>> cache_;
};

class Canvas {
  public:
    Canvas(); // the window, black
    // Each drawing names what it draws first, in the order screen::Expected takes.
    void fill(std::string_view what, int x, int y, int width, int height, std::uint32_t colour);
    // A horizontal or vertical line with both ends drawn.
    void line(std::string_view what, int x0, int y0, int x1, int y1, std::uint32_t colour);
    void text(std::string_view what, Glyphs& glyphs, const std::string& bytes, int x, int baseline,
              std::uint32_t colour, std::uint32_t background);

    [[nodiscard]] std::uint32_t at(int x, int y) const { return pixels_[index(x, y)]; }
    [[nodiscard]] const std::string& what(int x, int y) const
    {
        return whats_[owner_[index(x, y)]];
    }
    // Every text drawn, to be compared with the same text drawn by the server.
    [[nodiscard]] const std::vector<xdrive::Text>& texts() const { return texts_; }

  private:
    [[nodiscard]] static std::size_t index(int x, int y);
    void set(int x, int y, std::uint32_t colour, std::size_t owner);
    std::size_t ownerOf(std::string_view what);

    std::vector<std::uint32_t> pixels_;
    std::vector<std::size_t> owner_;
    std::vector<std::string> whats_;
    std::vector<xdrive::Text> texts_;
};

// Rectangles of the window, both ends included.
using hl::test::Rect;
using hl::test::wholeWindow;
constexpr Rect plotArea{79, 66, 279, 266};

// Where the shot differs from the expected picture inside the area, outside the holes; empty
// when it does not. Names the differences by what should have been there.
[[nodiscard]] std::string differences(const Canvas& expected, const xdrive::Picture& shot,
                                      const Rect& area = wholeWindow,
                                      const std::vector<Rect>& holes = {});
// The same for two shots: where the second differs from the first.
[[nodiscard]] std::string differences(const xdrive::Picture& before, const xdrive::Picture& after,
                                      const Rect& area, const std::vector<Rect>& holes = {});

// What a series page shows: the tab, the item plotted and the view mode, and which menu item and
// view options are highlighted (a click on a shared row lights two options; one off the items
// lights none).
struct View {
    int tab = 1;
    int item = 0;
    int mode = 1;
    int litItem = 0; // -1: none
    std::array<bool, 3> litOptions{false, true, false};

    // The page as a tab switch or an exposure draws it: item 0, inflation-corrected.
    [[nodiscard]] static View fresh(int tab) { return View{tab}; }
    // After a click on item k of the menu.
    [[nodiscard]] View picked(int k) const;
    // After a click in the menu zone below the last item: no item lit, item 0 plotted.
    [[nodiscard]] View pickedNone() const;
    // After a click in the options band that lights these options; the last lit one is the mode.
    [[nodiscard]] View options(std::array<bool, 3> lit) const;
};

// The level of entry i of a series on a trace, in pixels above the baseline, limited to the plot
// area: as recorded, inflation-corrected, or the consumption of Utilities item 0 or 1.
enum class TraceKind { recorded, corrected, consumption };
[[nodiscard]] int level(TraceKind trace, const Values& values, int entry, int tab, int item);

// The whole window of a series page, with the series as the files held them when it was drawn.
[[nodiscard]] Canvas seriesPage(Glyphs& glyphs, const View& view, const Contents& files);

} // namespace series
