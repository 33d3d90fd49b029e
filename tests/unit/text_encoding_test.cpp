// CSV files in the encodings spreadsheets save: UTF-8 with and without a byte order mark,
// UTF-16 of both byte orders after its mark, and Windows-1252; and the files that are none.
#include "readers/text_encoding.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <string>

namespace hl::tool {
namespace {

using namespace std::string_literals;

const std::string file = "src/balances-1991.csv";

struct Decoded {
    std::string bytes;
    std::string utf8;
    TextEncoding encoding;
};

const Decoded decodedCases[] = {
    {"date,husband,wife\n1991-01-01,1,2\n", "date,husband,wife\n1991-01-01,1,2\n",
     TextEncoding::utf8},
    {"", "", TextEncoding::utf8},
    {"\xC2\xA3"
     "1,304.86;20,07 \xE2\x82\xAC",
     "\xC2\xA3"
     "1,304.86;20,07 \xE2\x82\xAC",
     TextEncoding::utf8},
    {"nul\0inside"s, "nul\0inside"s, TextEncoding::utf8},
    // The byte order mark is dropped; a second one inside stays the text's.
    {"\xEF\xBB\xBF"
     "date",
     "date", TextEncoding::utf8Bom},
    {"\xEF\xBB\xBF", "", TextEncoding::utf8Bom},
    {"\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF", TextEncoding::utf8Bom},
    // Windows-1252: the pound as the byte A3, and the bytes 80 to 9F that differ from
    // Latin-1 (€, ‘, ’, “, ”, the en dash).
    {"\xa3"
     "1,304.86",
     "\xC2\xA3"
     "1,304.86",
     TextEncoding::windows1252},
    {"\x80 20", "\xE2\x82\xAC 20", TextEncoding::windows1252},
    {"\x91q\x92 \x93q\x94 \x96", "\xE2\x80\x98q\xE2\x80\x99 \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x93",
     TextEncoding::windows1252},
    {"caf\xe9,na\xefve\n", "caf\xC3\xA9,na\xC3\xAFve\n", TextEncoding::windows1252},
    // One byte that is not UTF-8 makes the whole file Windows-1252, the UTF-8 before it too.
    {"\xC3\xA9\xe9", "\xC3\x83\xC2\xA9\xC3\xA9", TextEncoding::windows1252},
    // UTF-16 by its mark, written out by hand: "d,£€" and U+1F600 as a surrogate pair.
    {"\xFF\xFE"
     "d\0,\0\xa3\0\xAC\x20=\xD8\0\xDE"s,
     "d,\xC2\xA3\xE2\x82\xAC\xF0\x9F\x98\x80", TextEncoding::utf16le},
    {"\xFE\xFF\0d\0,\0\xa3\x20\xAC\xD8=\xDE\0"s, "d,\xC2\xA3\xE2\x82\xAC\xF0\x9F\x98\x80",
     TextEncoding::utf16be},
    {"\xFF\xFE", "", TextEncoding::utf16le},
    {"\xFF\xFE\0\0"s, "\0"s, TextEncoding::utf16le},
};

TEST(TextEncoding, EachEncodingBecomesUtf8)
{
    for (const Decoded& c : decodedCases) {
        Problems problems;
        std::optional<DecodedText> text = decodeCsvBytes(file, c.bytes, problems);
        ASSERT_TRUE(text) << c.utf8 << (problems.any() ? problems.lines[0] : "");
        EXPECT_EQ(text->utf8, c.utf8);
        EXPECT_EQ(text->encoding, c.encoding) << c.utf8;
        EXPECT_FALSE(problems.any()) << c.utf8;
    }
}

// The text in UTF-16 of the byte order named as iconv names it, as a spreadsheet saves it:
// the byte order mark, then the text.
std::string utf16(const char* order, const std::string& utf8)
{
    iconv_t cd = ::iconv_open(order, "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << order;
    std::string out(utf8.size() * 4 + 2, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size(), outLeft = out.size() - 2;
    char* o = out.data() + 2;
    EXPECT_NE(::iconv(cd, &in, &inLeft, &o, &outLeft), static_cast<std::size_t>(-1));
    ::iconv_close(cd);
    out.resize(out.size() - outLeft);
    const bool le = std::string(order) == "UTF-16LE";
    out[0] = le ? '\xFF' : '\xFE';
    out[1] = le ? '\xFE' : '\xFF';
    return out;
}

TEST(TextEncoding, Utf16FilesOfBothOrdersReadWhole)
{
    std::string csv = "date,husband,wife\r\n";
    for (int d = 1; d <= 31; ++d)
        csv += "1991-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d) +
               ",\xC2\xA3"
               "1\xC2\xA0"
               "304.86,\xE2\x88\x92"
               "20,07 \xE2\x82\xAC\r\n";
    for (const char* order : {"UTF-16LE", "UTF-16BE"}) {
        const std::string bytes = utf16(order, csv);
        Problems problems;
        std::optional<DecodedText> text = decodeCsvBytes(file, bytes, problems);
        ASSERT_TRUE(text) << order;
        EXPECT_EQ(text->utf8, csv) << order;
    }
}

struct Refused {
    std::string bytes;
    std::string message;
};

const Refused refusedCases[] = {
    {"\xFF\xFE"
     "d\0a"s,
     file + ": the encoding is UTF-16LE by its byte order mark, but the file holds an odd number "
            "of bytes: save it in the encoding UTF-8"},
    {"\xFE\xFF\0"s,
     file + ": the encoding is UTF-16BE by its byte order mark, but the file holds an odd number "
            "of bytes: save it in the encoding UTF-8"},
    // A second surrogate alone, a first followed by no second, a first that the file ends on.
    {"\xFF\xFE"
     "a\0\0\xDC"s,
     file + ": the encoding is UTF-16LE by its byte order mark, but at offset 4 is no UTF-16 "
            "character (a surrogate unpaired): save it in the encoding UTF-8"},
    {"\xFE\xFF\xD8=\0a"s,
     file + ": the encoding is UTF-16BE by its byte order mark, but at offset 2 is no UTF-16 "
            "character (a surrogate unpaired): save it in the encoding UTF-8"},
    {"\xFF\xFE"
     "a\0b\0=\xD8"s,
     file + ": the encoding is UTF-16LE by its byte order mark, but at offset 6 is no UTF-16 "
            "character (a surrogate unpaired): save it in the encoding UTF-8"},
    // A file that says it is UTF-8 is held to it.
    {"\xEF\xBB\xBF"
     "date\n\xa3"
     "20",
     file + ": the encoding is UTF-8 by its byte order mark, but at offset 8 is \\xa3, which is "
            "not UTF-8: save it in the encoding UTF-8"},
    // 81, 8D, 8F, 90 and 9D are no character in Windows-1252.
    {"ab\xa3\x81",
     file + ": the encoding is not UTF-8 (offset 2, \\xa3), nor Windows-1252 (offset 3, \\x81): "
            "save it in the encoding UTF-8"},
    {"\x9d",
     file + ": the encoding is not UTF-8 (offset 0, \\x9d), nor Windows-1252 (offset 0, \\x9d): "
            "save it in the encoding UTF-8"},
};

TEST(TextEncoding, BrokenEncodingsAreRefusedNamingTheFile)
{
    for (const Refused& c : refusedCases) {
        Problems problems;
        EXPECT_FALSE(decodeCsvBytes(file, c.bytes, problems)) << c.message;
        ASSERT_EQ(problems.lines.size(), 1u) << c.message;
        EXPECT_EQ(problems.lines[0], c.message);
    }
    for (std::string bytes : {"\x8d"s, "\x8f"s, "\x90"s}) {
        Problems problems;
        EXPECT_FALSE(decodeCsvBytes(file, bytes, problems));
        EXPECT_NE(problems.lines.at(0).find("encoding"), std::string::npos);
    }
}

TEST(TextEncoding, OnlyWindows1252IsNoted)
{
    EXPECT_EQ(encodingNote(file, TextEncoding::windows1252),
              file + ": not UTF-8: read as Windows-1252");
    for (TextEncoding e :
         {TextEncoding::utf8, TextEncoding::utf8Bom, TextEncoding::utf16le, TextEncoding::utf16be})
        EXPECT_FALSE(encodingNote(file, e));
}

} // namespace
} // namespace hl::tool
