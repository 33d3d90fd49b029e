// The scale the window is drawn at: the one asked for on the command line, else the one the
// desktop's Xft.dpi implies, lowered until the window fits the screen.
#pragma once

#include "draw/draw.h"

#include <cmath>
#include <cstdlib>

namespace hl {

using draw::largestScale; // --scale's largest N, and the most Xft.dpi can ask for

// round(Xft.dpi / 96) from the resource's text, at least 1, at most the largest; 1 when the
// resource is absent or not a number.
[[nodiscard]] inline int scaleOfDpi(const char* dpi)
{
    if (!dpi) return 1;
    char* end = nullptr;
    const double value = std::strtod(dpi, &end);
    if (end == dpi || !std::isfinite(value) || value < 96) return 1;
    return value / 96 >= largestScale ? largestScale : static_cast<int>(std::lround(value / 96));
}

// The largest scale up to n whose 640n by 480n window fits a screen of that size; at least 1.
[[nodiscard]] constexpr int fittingScale(int n, int screenWidth, int screenHeight)
{
    while (n > 1 &&
           (draw::pictureWidth * n > screenWidth || draw::pictureHeight * n > screenHeight))
        --n;
    return n < 1 ? 1 : n;
}

// The scale for the display's default screen, given --scale's N (0 when not given). When the server
// cannot enlarge, says so in one line on standard error and returns 1.
[[nodiscard]] int chooseScale(int asked);

} // namespace hl
