// Decoding a CSV file's bytes: the byte order mark first, then the UTF-8 rule, and iconv for
// the encodings that are not UTF-8.
#include "readers/text_encoding.h"

#include "table/shown_text.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace hl::tool {
namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16leMark = "\xFF\xFE";
constexpr std::string_view utf16beMark = "\xFE\xFF";
constexpr std::string_view saveAsUtf8 = ": save it in the encoding UTF-8";

// The byte at bytes[at] as messages show it: "\xa3". Each byte shown so is not UTF-8 by itself.
std::string shownByte(std::string_view bytes, std::size_t at)
{
    return shownText(bytes.substr(at, 1));
}

// Where a conversion stopped: the offset of the bytes it could not take, and why.
struct Stop {
    bool opened = true; // false when iconv has no such conversion (its modules missing)
    std::size_t at = 0;
    int err = 0;
};

// The bytes from the encoding named as iconv names it into UTF-8 in out; where it stopped
// when it could not take them all.
std::optional<Stop> convert(const char* from, std::string_view bytes, std::string& out)
{
    iconv_t cd = ::iconv_open("UTF-8", from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return Stop{false, 0, errno};
    // Three bytes of UTF-8 at most for one byte of Windows-1252 (€ is E2 82 AC), and for two
    // of UTF-16; four for a surrogate pair's four.
    out.assign(bytes.size() * 3 + 4, '\0');
    // iconv's input is not const in its signature, and never written.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    std::optional<Stop> stop;
    if (::iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<std::size_t>(-1))
        stop = Stop{true, bytes.size() - inLeft, errno};
    ::iconv_close(cd);
    out.resize(out.size() - outLeft);
    return stop;
}

std::optional<DecodedText> fromUtf16(const std::string& file, std::string_view bytes,
                                     TextEncoding encoding, Problems& problems)
{
    const bool le = encoding == TextEncoding::utf16le;
    const std::string name = le ? "UTF-16LE" : "UTF-16BE";
    std::string_view body = bytes.substr(2);
    DecodedText text{{}, encoding};
    if (body.size() % 2 != 0) {
        problems.in(file, "the encoding is " + name +
                              " by its byte order mark, but the file holds an odd number of "
                              "bytes" +
                              std::string(saveAsUtf8));
        return {};
    }
    std::optional<Stop> stop = convert(name.c_str(), body, text.utf8);
    if (!stop) return text;
    if (stop->opened && (stop->err == EILSEQ || stop->err == EINVAL))
        // EINVAL at the end: a first surrogate that the file ends after.
        problems.in(file, "the encoding is " + name + " by its byte order mark, but at offset " +
                              std::to_string(stop->at + 2) +
                              " is no UTF-16 character (a surrogate unpaired)" +
                              std::string(saveAsUtf8));
    else
        problems.in(file, "cannot decode the encoding " + name + ": " + std::strerror(stop->err));
    return {};
}

std::optional<DecodedText> fromWindows1252(const std::string& file, std::string_view bytes,
                                           Problems& problems)
{
    DecodedText text{{}, TextEncoding::windows1252};
    std::optional<Stop> stop = convert("WINDOWS-1252", bytes, text.utf8);
    if (!stop) return text;
    const std::size_t bad = firstNonUtf8(bytes);
    if (stop->opened && stop->err == EILSEQ)
        problems.in(file, "the encoding is not UTF-8 (offset " + std::to_string(bad) + ", " +
                              shownByte(bytes, bad) + "), nor Windows-1252 (offset " +
                              std::to_string(stop->at) + ", " + shownByte(bytes, stop->at) + ")" +
                              std::string(saveAsUtf8));
    else
        problems.in(file, "cannot decode the encoding Windows-1252: " +
                              std::string(std::strerror(stop->err)));
    return {};
}

} // namespace

std::optional<DecodedText> decodeCsvBytes(const std::string& file, std::string_view bytes,
                                          Problems& problems)
{
    if (bytes.substr(0, 2) == utf16leMark)
        return fromUtf16(file, bytes, TextEncoding::utf16le, problems);
    if (bytes.substr(0, 2) == utf16beMark)
        return fromUtf16(file, bytes, TextEncoding::utf16be, problems);
    if (bytes.substr(0, 3) == utf8Mark) {
        std::string_view body = bytes.substr(3);
        const std::size_t bad = firstNonUtf8(body);
        if (bad == body.size()) return DecodedText{std::string(body), TextEncoding::utf8Bom};
        // A file that says it is UTF-8 is not guessed to be anything else.
        problems.in(file, "the encoding is UTF-8 by its byte order mark, but at offset " +
                              std::to_string(bad + 3) + " is " + shownByte(body, bad) +
                              ", which is not UTF-8" + std::string(saveAsUtf8));
        return {};
    }
    if (firstNonUtf8(bytes) == bytes.size())
        return DecodedText{std::string(bytes), TextEncoding::utf8};
    return fromWindows1252(file, bytes, problems);
}

std::optional<std::string> encodingNote(const std::string& file, TextEncoding encoding)
{
    if (encoding != TextEncoding::windows1252) return {};
    return file + ": not UTF-8: read as Windows-1252";
}

} // namespace hl::tool
