// The one filter for everything the viewer's window title shows: names of files and the data
// tool's messages reach it, and a window manager or a terminal that shows the title must meet
// no control of any kind in it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hl {

// The title's bound, in the bytes the title is given.
constexpr std::size_t titleLimit = 512;

// The bytes as a title: well-formed UTF-8, a byte that starts no whole character as U+FFFD;
// a C0 or C1 control, DEL, U+2028 or U+2029 (a newline among them) as a space; the controls
// of text direction (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) left out.
// At most titleLimit bytes of what is written, cut before a character that does not fit.
[[nodiscard]] std::string titleText(std::string_view bytes);

} // namespace hl
