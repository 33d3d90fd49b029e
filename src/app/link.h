// The online-book link: the yellow address line of every page and the browser launch.
#pragma once

#include <string_view>

namespace hl {

// The base address of the online book, a build setting (https, path ending in "/book/").
constexpr std::string_view HD = HL_BOOK;

void Hypr();   // draws the link line of tab TB
void launch(); // opens tab TB's chapter with xdg-open in the background

} // namespace hl
