// The online-book link: the yellow address line of every page and the browser launch.
#pragma once

#include <string_view>

namespace hl {

// The base address of the online book, a build setting (https, path ending in "/book/").
constexpr std::string_view bookBase = HL_BOOK;

void drawLinkLine(); // the address of the current tab's chapter
void openChapter();  // opens the current tab's chapter with xdg-open in the background

} // namespace hl
