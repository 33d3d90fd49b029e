// A rectangle of pixels with both ends included, as the layout gives its areas.
#pragma once

#include <algorithm>

namespace hl::test {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;

    // The rectangle at (x, y) of that width and height.
    [[nodiscard]] static constexpr Rect sized(int x, int y, int width, int height)
    {
        return {x, y, x + width - 1, y + height - 1};
    }
    [[nodiscard]] constexpr int width() const { return right - left + 1; }
    [[nodiscard]] constexpr int height() const { return bottom - top + 1; }
    [[nodiscard]] constexpr bool holds(int x, int y) const
    {
        return left <= x && x <= right && top <= y && y <= bottom;
    }
    [[nodiscard]] constexpr bool holds(const Rect& r) const
    {
        return left <= r.left && r.right <= right && top <= r.top && r.bottom <= bottom;
    }
    // The two share a pixel; an empty rectangle shares none.
    [[nodiscard]] constexpr bool overlaps(const Rect& r) const
    {
        return std::max(left, r.left) <= std::min(right, r.right) &&
               std::max(top, r.top) <= std::min(bottom, r.bottom);
    }
};

// The viewer's window.
constexpr Rect wholeWindow{0, 0, 639, 479};

} // namespace hl::test
