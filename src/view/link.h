// The online-book link: the yellow address line of every page, where a click opens it, and the
// browser launch.
#pragma once

#include <string_view>

namespace hl {

// The base address of the online book, a build setting (https, path ending in "/book/").
constexpr std::string_view bookBase = HL_BOOK;

// The line's start and baseline.
constexpr int linkX = 34, linkBaseline = 447;

// Whether a click at (x, y) is on the link. The zone leaves out the line's first column, as a
// tab button leaves out its left edge, and stops at column 449 whatever the base's length; its
// rows are the ten down to the baseline.
[[nodiscard]] constexpr bool onLink(int x, int y)
{
    return linkX + 1 <= x && x <= 449 && linkBaseline - 9 <= y && y <= linkBaseline;
}

void drawLinkLine(int tab);                        // the address of the tab's chapter
[[nodiscard]] std::string_view chapterOf(int tab); // the chapter's address after the base
void openChapter(int tab); // opens the tab's chapter with xdg-open in the background

} // namespace hl
