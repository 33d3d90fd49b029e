// The window title's filter: each kind of control, bytes that are no UTF-8, and the bound
// counted in the bytes written.
#include "data/title_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TitleCase {
    const char* name;
    std::string bytes, title;
};

void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }

class TitleTextTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleTextTest, GivesTheTitle)
{
    EXPECT_EQ(hl::titleText(GetParam().bytes), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TitleTextTest,
    ::testing::Values(
        TitleCase{"plain", "household.ods: not a workbook", "household.ods: not a workbook"},
        TitleCase{"kept", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\xA0",
                  "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\xA0"},
        TitleCase{"newline_and_c0", "a\nb\rc\td\x1B[2Je\x7F", "a b c d [2Je "},
        TitleCase{"c1",
                  "a\xC2\x9B"
                  "1m\xC2\x85"
                  "b\xC2\x80\xC2\x9F"
                  "c",
                  "a 1m b  c"},
        TitleCase{"nul", std::string("a\0b", 3), "a b"},
        TitleCase{"line_separators",
                  "a\xE2\x80\xA8"
                  "b\xE2\x80\xA9"
                  "c",
                  "a b c"},
        TitleCase{"direction",
                  "a\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAE"
                  "b"
                  "\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9"
                  "c\xE2\x80\x8E\xE2\x80\x8F"
                  "d\xD8\x9C"
                  "e",
                  "abcde"},
        TitleCase{"neighbours_kept", "\xE2\x80\x8D\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA",
                  "\xE2\x80\x8D\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"},
        TitleCase{"not_utf8",
                  "a\xFF"
                  "b\xC0\xAF"
                  "c\xED\xA0\x80"
                  "d\xE2\x82",
                  "a\xEF\xBF\xBD"
                  "b\xEF\xBF\xBD\xEF\xBF\xBD"
                  "c\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                  "d\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& param) { return std::string(param.param.name); });

// The bound counts what is written: 171 bytes that are no UTF-8 are 513 bytes of U+FFFD, so
// 170 of them are shown; a character that would pass the bound is left out whole.
TEST(TitleTextBound, CountsTheBytesWritten)
{
    std::string expected;
    for (int i = 0; i < 170; ++i) expected += "\xEF\xBF\xBD";
    EXPECT_EQ(hl::titleText(std::string(171, '\xFF')), expected);
    EXPECT_EQ(hl::titleText(std::string(511, 'a') + "\xC3\xA9"), std::string(511, 'a'));
    EXPECT_EQ(hl::titleText(std::string(600, 'a')), std::string(512, 'a'));
    std::string direction;
    for (int i = 0; i < 600; ++i) direction += "\xE2\x80\xAE";
    EXPECT_EQ(hl::titleText(direction + "x"), "x") << "what is left out takes no room";
}

} // namespace
