// A cell's text as a message quotes it: cut short, with the bytes that a terminal would not
// show plainly written out; every line the tool prints escaped the same way. And the UTF-8
// rule the showing and the CSV reader share.
#pragma once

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

// The length of the well-formed UTF-8 sequence at text[at] (1 to 4), or 0 where none starts
// there: a stray continuation byte, a lead byte without its continuations, an overlong form,
// a surrogate (U+D800 to U+DFFF) or a code point past U+10FFFF.
[[nodiscard]] std::size_t utf8SequenceAt(std::string_view text, std::size_t at);

// The offset of the first byte of text that is not part of well-formed UTF-8; text's size
// when every byte is.
[[nodiscard]] std::size_t firstNonUtf8(std::string_view text);

} // namespace hl::tool
