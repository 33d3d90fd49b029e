// UTF-8 as the Unicode standard's table of well-formed sequences (its table 3-7) has it: the
// one rule for the viewer's title and the data tool's messages and sources.
#pragma once

#include <cstddef>
#include <string_view>

namespace hl {

// The length of the well-formed UTF-8 sequence at text[at] (1 to 4), or 0 where none starts
// there: a stray continuation byte, a lead byte without its continuations, an overlong form,
// a surrogate (U+D800 to U+DFFF) or a code point past U+10FFFF.
[[nodiscard]] std::size_t utf8SequenceAt(std::string_view text, std::size_t at);

// The offset of the first byte of text that is not part of well-formed UTF-8; text's size
// when every byte is.
[[nodiscard]] std::size_t firstNonUtf8(std::string_view text);

} // namespace hl
