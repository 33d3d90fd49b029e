// Amounts in the forms spreadsheets show beyond the grouped and signed ones (the minus sign
// U+2212, parentheses inside a currency sign, the accounting format's zero), and the decimal
// mark of a file decided from all its amounts.
#include "readers/amount_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hl::tool {
namespace {

#define NBSP "\xC2\xA0"
#define NNBSP "\xE2\x80\xAF"
#define POUND "\xC2\xA3"
#define EURO "\xE2\x82\xAC"
#define MINUS "\xE2\x88\x92"

struct Shown {
    const char* text;
    char mark;
    std::int32_t hundredths;
};

const Shown goodCases[] = {
    // Gnumeric's "preserve" mode: the minus sign U+2212, before or after a currency sign.
    {MINUS "314.27", '.', -31427},
    {MINUS POUND "20.07", '.', -2007},
    {POUND MINUS "20.07", '.', -2007},
    {MINUS "20,07 " EURO, ',', -2007},
    {MINUS "1" NNBSP "234,5", ',', -123450},
    // Parentheses with the currency sign outside them, as the accounting format shows, and
    // inside them.
    {"$(314.27)", '.', -31427},
    {"($314.27)", '.', -31427},
    {"$ (20.07)", '.', -2007},
    {POUND "(1,000.00)", '.', -100000},
    {"(20,07) " EURO, ',', -2007},
    {"(20,07)" NBSP EURO, ',', -2007},
    {"(1.234,56)" EURO, ',', -123456},
    {"(20,07 " EURO ")", ',', -2007},
    {"  $(0.50)  ", '.', -50},
    // The accounting format's zero: a dash alone beside a currency sign.
    {"$ -", '.', 0},
    {"$-", '.', 0},
    {"- " EURO, ',', 0},
    {"-" EURO, ',', 0},
    {EURO " -", ',', 0},
    {POUND " -", '.', 0},
    {POUND "   -  ", '.', 0},
    {"$" NBSP "-", '.', 0},
    {"-" NNBSP EURO, ',', 0},
    {"$ " MINUS, '.', 0},
    // Currency codes of ISO 4217 before or after, with a space or without, and other signs.
    {"EUR 12.50", '.', 1250},
    {"12.50 USD", '.', 1250},
    {"12,50EUR", ',', 1250},
    {"CHF 1'234.50", '.', 123450},
    {"-GBP 20.07", '.', -2007},
    {"USD -20.07", '.', -2007},
    {"(20,07 EUR)", ',', -2007},
    {"EUR -", ',', 0},
    {"- EUR", ',', 0},
    {"\xC2\xA5"
     "1,234",
     '.', 123400},
    {"\xE2\x82\xB9"
     "1,23,456.78",
     '.', 12345678},
    {"\xE2\x82\xA9"
     "1,234",
     '.', 123400},
    {"1 234,56 \xE2\x82\xBD", ',', 123456},
    {"1.234,56 \xE2\x82\xBA", ',', 123456},
    {"\xE2\x82\xAA 20.07", '.', 2007},
    {"R$ 1.234,56", ',', 123456},
    {"kr 1.234,56", ',', 123456},
    {"1.234,56 kr.", ',', 123456},
    {"-1 234,56 z\xC5\x82", ',', -123456},
    {"1 234,56 K\xC4\x8D", ',', 123456},
    {"1 234 Ft", ',', 123400},
    {"Fr. 12.50", '.', 1250},
    // A bank's credit and debit.
    {"20.07 CR", '.', 2007},
    {"20.07 DR", '.', -2007},
    {"20,07DR", ',', -2007},
    {"$20.07 Dr", '.', -2007},
    // A minus after the digits, scientific notation read exactly, India's grouping.
    {"20.07-", '.', -2007},
    {"1.234,56-", ',', -123456},
    {"1.30486E+03", '.', 130486},
    {"1,30486E+03", ',', 130486},
    {"-2.007e1", '.', -2007},
    {"5E-1", '.', 50},
    {"1,23,456.78", '.', 12345678},
    {"-12,34,567", '.', -123456700},
    // What parseAmount read before, read the same.
    {"1124,61", ',', 112461},
    {"1.304,86", ',', 130486},
    {"1304.86", '.', 130486},
    {POUND "1,304.86", '.', 130486},
    {"-20.07", '.', -2007},
    {"(20.07)", '.', -2007},
    {"0", '.', 0},
};

TEST(AmountText, ShownFormsAreRead)
{
    for (const Shown& c : goodCases) {
        Amount a = parseShownAmount(c.text, c.mark);
        ASSERT_TRUE(a.hundredths) << c.text << ": " << a.why;
        EXPECT_EQ(*a.hundredths, c.hundredths) << c.text;
    }
}

TEST(AmountText, OtherFormsAreRefused)
{
    for (const char* text : {"-",
                             MINUS,
                             " - ",
                             "$",
                             "$ - -",
                             "$--",
                             "$ -0-",
                             "- $ -",
                             POUND " - " EURO,
                             "(-)",
                             "$()",
                             "$( )",
                             "$(-20.07)",
                             "$(" MINUS "20.07)",
                             "-$(20.07)",
                             MINUS "$(20.07)",
                             "$($20.07)",
                             "($20.07)$",
                             "$(20.07",
                             "$20.07)",
                             "(20.07)(",
                             "$(20.07) " EURO,
                             MINUS MINUS "20",
                             "-" MINUS "20",
                             "20.07" MINUS,
                             "(" MINUS "20.07)",
                             "\xE2\x88"
                             "20",
                             "EURO 12.50",
                             "12.50 EURO",
                             "XYZ 12.50",
                             "EUR 12.50 USD",
                             "20.07 CR DR",
                             "-20.07 DR",
                             "(20.07) CR",
                             "DR 20.07",
                             "20.07--",
                             "-20.07-",
                             "1.2E",
                             "E+03",
                             "1.2E+",
                             "1,2,3,456.78",
                             "1,23,45.78",
                             "\xE2\x80\x93"
                             "20.07",
                             "$ \xE2\x80\x93",
                             "n/a",
                             ""}) {
        EXPECT_FALSE(parseShownAmount(text, '.').hundredths) << text;
        EXPECT_FALSE(parseShownAmount(text, ',').hundredths) << text;
    }
}

// What a refused text is told: parseAmount's reason, with the examples of the mark.
TEST(AmountText, RefusalsSayParseAmountsReason)
{
    EXPECT_EQ(parseShownAmount("-", '.').why, parseAmount("x", '.').why);
    EXPECT_EQ(parseShownAmount("$(-1)", ',').why, parseAmount("x", ',').why);
}

struct MarkCase {
    std::vector<std::string_view> texts;
    char separator;
    std::optional<char> asked;
    std::optional<char> mark; // empty: contradicted at setting and breaking, or unsettled
    std::size_t setting, breaking;
    bool unsettled = false; // no amount settles the mark, and setting is the first that differs
};

const MarkCase markCases[] = {
    // One way only, whatever the separator.
    {{"date", "husband", "wife", "1991-01-01", "1.304,86", "20"}, ',', {}, ',', 0, 0},
    {{"1124,61", "-1,5"}, ',', {}, ',', 0, 0},
    {{"1304.86", "1,234"}, ';', {}, '.', 0, 0},
    {{"1,234", "1304.86"}, ';', {}, '.', 0, 0},
    {{"1,234", "20", MINUS "314.27"}, '\t', {}, '.', 0, 0},
    {{"1 234,56 " EURO}, '\t', {}, ',', 0, 0},
    {{"$ -", "(20,07) " EURO}, ',', {}, ',', 0, 0},
    // The same figure either way (whole numbers, groups of digits by a space): the
    // separator's, which changes nothing.
    {{"1991", "20", "$ -", "1 234"}, ',', {}, '.', 0, 0},
    {{"1991", "20"}, ';', {}, ',', 0, 0},
    {{"year", "n/a", ""}, ',', {}, '.', 0, 0},
    {{}, ';', {}, ',', 0, 0},
    // Different figures by the two marks, and no amount that reads one way only, exactly:
    // unsettled at the first such amount, whatever the separator. A reading by rounding
    // ("1,305" as 1.31, "3.14159" as 3.14) proves nothing.
    {{"1,234", "1991", "20", "$ -"}, ',', {}, {}, 0, 0, true},
    {{"20", "1,305", "2,258"}, '\t', {}, {}, 1, 0, true},
    {{"20", "1,305", "2,258"}, ';', {}, {}, 1, 0, true},
    {{"1.234", "1991"}, '\t', {}, {}, 0, 0, true},
    {{"1991", "3.14159"}, ',', {}, {}, 1, 0, true},
    {{"1,2345", "7"}, ';', {}, {}, 0, 0, true},
    // Dates in every form read as no amount, and do not vote.
    {{"1.1.1991", "1. 1. 91", "1991.01.01", "01.12.91", "1/1/1991", "1-1-1991", "1991-1-1",
      "1-Jan-91", "Jan 1, 1991", "1,234"},
     ';',
     {},
     {},
     9,
     0,
     true},
    {{"1.1.1991", "01.12.91", "1991.01.01", "1,234.5"}, ',', {}, '.', 0, 0},
    // One amount that proves the mark settles the rest, rounded or not.
    {{"1,305", "2,258", "1304.86"}, '\t', {}, '.', 2, 0},
    {{"1,305", "2,5"}, ',', {}, ',', 1, 0},
    // Contradictions: the first amount of one mark, and the first after it of the other.
    {{"1304.86", "1,234", "1124,61", "20.5"}, ',', {}, {}, 0, 2},
    {{"20", "1,234", "1.304,86", "7", "1304.86", "1,5"}, ';', {}, {}, 2, 4},
    {{"$(314.27)", "1,234.56", "(20,07) " EURO}, ',', {}, {}, 0, 2},
    // The mark asked for decides, even against the amounts.
    {{"1304.86", "1124,61"}, ',', ',', ',', 0, 0},
    {{"1124,61"}, ';', '.', '.', 0, 0},
    {{"1,234"}, ',', ',', ',', 0, 0},
};

TEST(AmountText, DecimalMarkOfAFile)
{
    for (std::size_t i = 0; i < std::size(markCases); ++i) {
        const MarkCase& c = markCases[i];
        MarkChoice m = decimalMarkOf(c.texts, c.separator, c.asked);
        EXPECT_EQ(m.mark, c.mark) << "case " << i;
        EXPECT_EQ(m.unsettled, c.unsettled) << "case " << i;
        if (!c.mark) {
            EXPECT_EQ(m.setting, c.setting) << "case " << i;
            EXPECT_EQ(m.breaking, c.breaking) << "case " << i;
        }
    }
}

TEST(AmountText, AContradictionIsExplained)
{
    EXPECT_EQ(markUnsettled("2.258"),
              "the decimal mark: '2.258' reads as 2.26 rounded to the cent with a decimal point "
              "and as 2258,00 with a decimal comma, and no amount of the file settles which: say "
              "which with import --decimal , or --decimal .");
    EXPECT_EQ(markConflict("1124,61", "1304.86", 3),
              "'1124,61' has a decimal comma, but '1304.86' on line 3 has a decimal point: say "
              "which this file's amounts have with import --decimal , or --decimal .");
    EXPECT_EQ(markConflict("1,234.56", "1.304,86", 12),
              "'1,234.56' has a decimal point, but '1.304,86' on line 12 has a decimal comma: "
              "say which this file's amounts have with import --decimal , or --decimal .");
}

} // namespace
} // namespace hl::tool
