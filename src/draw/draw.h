// The four drawing primitives. Pages draw through these and nothing else of X;
// the real ones (xdraw.cpp) go straight to the window, tests may link recording ones.
#pragma once

#include <cstdint>
#include <string_view>

namespace hl::draw {

// The picture the pages draw, in pixels: the window at 1x.
constexpr int pictureWidth = 640;
constexpr int pictureHeight = 480;
// The largest scale the window is drawn at, every pixel of the picture an N by N block.
constexpr int largestScale = 4;

void colour(std::uint32_t rgb);                  // set the foreground to a palette colour 0xRRGGBB
void fill(int x, int y, int w, int h);           // filled rectangle, w by h pixels from (x, y)
void line(int x1, int y1, int x2, int y2);       // both end points included
void text(int x, int y, std::string_view bytes); // left end of the baseline, default font

} // namespace hl::draw
