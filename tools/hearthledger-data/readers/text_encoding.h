// The encoding of a CSV source: its bytes turned into the UTF-8 text the CSV reader cuts.
// UTF-8 is taken as it is, UTF-16 by its byte order mark, and any other bytes as the
// Windows-1252 that spreadsheets on Windows save "CSV" in.
#pragma once

#include "table/problems.h"

#include <optional>
#include <string>
#include <string_view>

namespace hl::tool {

enum class TextEncoding {
    utf8,        // well-formed UTF-8 without a byte order mark (ASCII among it)
    utf8Bom,     // UTF-8 after its byte order mark EF BB BF
    utf16le,     // UTF-16 after the byte order mark FF FE
    utf16be,     // UTF-16 after the byte order mark FE FF
    windows1252, // no byte order mark, and not well-formed UTF-8
};

struct DecodedText {
    std::string utf8; // the text, without a byte order mark
    TextEncoding encoding = TextEncoding::utf8;
};

// The bytes of the file (at most csvLimit of them, as the CSV reader reads) as UTF-8, or
// nothing with "FILE: ..." in problems, a message that says "encoding": UTF-16 of an odd
// length or with a surrogate unpaired, bytes after UTF-8's byte order mark that are not
// UTF-8, and bytes that are neither UTF-8 nor Windows-1252 (81, 8D, 8F, 90 and 9D are no
// character in Windows-1252). The conversions are the C library's (iconv); the text made is
// at most three bytes for each byte read.
[[nodiscard]] std::optional<DecodedText> decodeCsvBytes(const std::string& file,
                                                        std::string_view bytes, Problems& problems);

// The note that reading the file in this encoding deserves, to be printed on the error stream
// as the tool's other notes are ("FILE: not UTF-8: read as Windows-1252"); none for UTF-8 and
// for UTF-16, which say what they are.
[[nodiscard]] std::optional<std::string> encodingNote(const std::string& file,
                                                      TextEncoding encoding);

} // namespace hl::tool
