// A cell's text as a message quotes it: cut short, with the bytes that a terminal would not
// show plainly written out; every line the tool prints escaped the same way.
#pragma once

#include "data/utf8.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace hl::tool {

// The most characters of a value a message shows; more are cut and "…" put after them.
constexpr std::size_t shownLength = 40;

// The text to put in a message for the value: its first 40 characters (code points) and "…"
// when more follow. A NUL, a control character (C0, DEL or C1) and each byte that is not part
// of well-formed UTF-8 are shown escaped as "\x" and two lowercase hex digits, one escape per
// byte ("\x00", "\xa3", a C1 control's two bytes "\xc2\x85"); each character or stray byte
// shown so counts as one of the 40.
[[nodiscard]] std::string shownText(std::string_view value);

// The text escaped as shownText escapes a value, whole: for the names the tool prints (files,
// folders, sheets), which may hold any byte but '/' and NUL, and for every line it prints,
// so that no control byte (ESC, BEL, a CSI) reaches a terminal. Text shown so once is shown
// the same again.
[[nodiscard]] std::string shownWhole(std::string_view text);

// Prints the line, shown whole, and a line feed.
void printShown(std::FILE* to, std::string_view line);

// The UTF-8 rule of both programs, which the showing and the CSV reader use.
using hl::firstNonUtf8;
using hl::utf8SequenceAt;

} // namespace hl::tool
