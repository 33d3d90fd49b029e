// Values as messages quote them: cut to 40 characters, and whatever a terminal would not show
// plainly (NUL, controls, bytes that are not UTF-8) escaped.
#include "table/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace hl::tool {
namespace {

using namespace std::string_literals;

std::string times(std::string_view s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

const std::string ellipsis = "\xE2\x80\xA6";

struct Shown {
    std::string value;
    std::string shown;
};

const Shown shownCases[] = {
    {"n/a", "n/a"},
    {"", ""},
    // The cut: 40 characters whole, then "…" after the fortieth.
    {times("a", 40), times("a", 40)},
    {times("a", 41), times("a", 40) + ellipsis},
    {times("0123456789", 50), times("0123456789", 4) + ellipsis},
    // Counted in characters, not bytes: é is two bytes, € three, U+1F600 four.
    {times("\xC3\xA9", 40), times("\xC3\xA9", 40)},
    {times("\xC3\xA9", 41), times("\xC3\xA9", 40) + ellipsis},
    {times("a", 39) + "\xE2\x82\xAC\xE2\x82\xAC", times("a", 39) + "\xE2\x82\xAC" + ellipsis},
    {times("\xF0\x9F\x98\x80", 41), times("\xF0\x9F\x98\x80", 40) + ellipsis},
    // A NUL does not end the message, and controls do not reach the terminal.
    {"a\0b"s, "a\\x00b"},
    {"1991\t01", "1991\\x0901"},
    {"line\r\n", "line\\x0d\\x0a"},
    {"\x1b[31mred", "\\x1b[31mred"},
    {"del\x7f", "del\\x7f"},
    {"c1\xC2\x85", "c1\\xc2\\x85"},   // NEL, a C1 control
    {"nbsp\xC2\xA0", "nbsp\xC2\xA0"}, // U+00A0 is no control
    {"\xC2\xA3"
     "20",
     "\xC2\xA3"
     "20"}, // £ in UTF-8 as it is
    // Bytes that are not UTF-8, one escape each: Windows-1252's £, a stray continuation, an
    // overlong '/', a surrogate, past U+10FFFF, a sequence cut short, bytes never used.
    {"\xa3"
     "1,304.86",
     "\\xa31,304.86"},
    {"\x80x", "\\x80x"},
    {"\xC0\xAF", "\\xc0\\xaf"},
    {"\xE0\x80\xAF", "\\xe0\\x80\\xaf"},
    {"\xED\xA0\x80", "\\xed\\xa0\\x80"},
    {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    {"\xF0\x8F\xBF\xBF", "\\xf0\\x8f\\xbf\\xbf"},
    {"end\xE2\x82", "end\\xe2\\x82"},
    {"\xC3(", "\\xc3("},
    {"\xFE\xFF", "\\xfe\\xff"},
    // An escape counts as one character of the 40.
    {times("\0"s, 41), times("\\x00", 40) + ellipsis},
    {times("\xa3", 40), times("\\xa3", 40)},
};

TEST(ShownText, ValuesAreCutAndEscaped)
{
    for (const Shown& c : shownCases) EXPECT_EQ(shownText(c.value), c.shown) << c.shown;
}

struct Utf8Case {
    std::string text;
    std::size_t firstBad; // npos for none
};

const Utf8Case utf8Cases[] = {
    {"plain", std::string::npos},
    {"\xC2\xA3\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF", std::string::npos},
    {"\xED\x9F\xBF", std::string::npos}, // U+D7FF, the last before the surrogates
    {"ab\xa3", 2},
    {"\xC2", 0},
    {"x\xC1\xBF", 1}, // overlong
    {"xy\xED\xBF\xBF", 2},
    {"\xF5\x80\x80\x80", 0},
    {"\xC2\xA3\xE2\x82", 2},
};

TEST(ShownText, Utf8IsCheckedByItsWellFormedSequences)
{
    for (const Utf8Case& c : utf8Cases) {
        const std::size_t expected = c.firstBad == std::string::npos ? c.text.size() : c.firstBad;
        EXPECT_EQ(firstNonUtf8(c.text), expected) << shownText(c.text);
    }
    EXPECT_EQ(utf8SequenceAt("\xE2\x82\xAC", 0), 3u);
    EXPECT_EQ(utf8SequenceAt("\xE2\x82\xAC", 1), 0u);
    EXPECT_EQ(utf8SequenceAt("a", 1), 0u);
}

} // namespace
} // namespace hl::tool
