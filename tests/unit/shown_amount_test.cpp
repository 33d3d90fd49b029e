// Amounts as spreadsheets show them in CSV, in the conventions of their countries: currency
// signs, thousands grouping, decimal commas, negatives, and more decimals than two.
#include "table/decimal.h"

#include <gtest/gtest.h>

namespace hl::tool {
namespace {

#define NBSP "\xC2\xA0"
#define NNBSP "\xE2\x80\xAF"
#define POUND "\xC2\xA3"
#define EURO "\xE2\x82\xAC"

struct Shown {
    const char* text;
    char mark;
    std::int32_t hundredths;
    bool rounded;
};

const Shown good[] = {
    // As written by hand and by export: today's form.
    {"1234.5", '.', 123450, false},
    {"-20.07", '.', -2007, false},
    {"+3", '.', 300, false},
    {"007.10", '.', 710, false},
    // en-GB and en-US: sign before, comma grouping, negatives with a minus or in parentheses.
    {POUND "1,234.56", '.', 123456, false},
    {"-" POUND "20.07", '.', -2007, false},
    {POUND "-20.07", '.', -2007, false},
    {"(20.07)", '.', -2007, false},
    {"($20.07)", '.', -2007, false},
    {"$1,234,567.00", '.', 123456700, false},
    {"-$0.50", '.', -50, false},
    {POUND " 20.07", '.', 2007, false},
    {"(" POUND "1,000.00)", '.', -100000, false},
    // de-DE: point grouping, decimal comma, euro after with a space (or a no-break space).
    {"1.234,56 " EURO, ',', 123456, false},
    {"-20,07 " EURO, ',', -2007, false},
    {"-20,07" NBSP EURO, ',', -2007, false},
    {"1.234.567,8", ',', 123456780, false},
    {"(20,07 " EURO ")", ',', -2007, false},
    // fr-FR: space, no-break space or narrow no-break space groups.
    {"1 234,56 " EURO, ',', 123456, false},
    {"1" NBSP "234,56" NBSP EURO, ',', 123456, false},
    {"1" NNBSP "234" NNBSP "567,00" NNBSP EURO, ',', 123456700, false},
    {"-1" NNBSP "234,5", ',', -123450, false},
    // de-CH and en with apostrophe or space grouping and a point.
    {"1'234.56", '.', 123456, false},
    {"1\xE2\x80\x99"
     "234\xE2\x80\x99"
     "567.50",
     '.', 123456750, false},

    {"1 234.56", '.', 123456, false},
    {EURO "1.234,00", ',', 123400, false},
    // More than two decimals: rounded half away from zero.
    {"1.234", '.', 123, true},
    {"1.235", '.', 124, true},
    {"-1.235", '.', -124, true},
    {"0,005", ',', 1, true},
    {"-0.004", '.', 0, true},
    {"1,234.5678", '.', 123457, true},
    {"2.6749999", '.', 267, true},
    {"21474836.474", '.', 2147483647, true},
};

TEST(ShownAmount, SpreadsheetFormsAreRead)
{
    for (const Shown& c : good) {
        Amount a = parseAmount(c.text, c.mark);
        ASSERT_TRUE(a.hundredths) << c.text << ": " << a.why;
        EXPECT_EQ(*a.hundredths, c.hundredths) << c.text;
        EXPECT_EQ(a.rounded, c.rounded) << c.text;
    }
}

struct Refused {
    const char* text;
    char mark;
};

const Refused bad[] = {
    {"1,5", '.'},            // a comma is no decimal mark beside a point
    {"1.234,56", '.'},       // grouping and mark the wrong way round
    {"1,234.56", ','},       // the same with a decimal comma
    {"1.5", ','},            // the point groups three digits under a decimal comma
    {"12,34,567.00", '.'},   // groups of three only
    {"1234,567.00", '.'},    // a first group of at most three
    {"1,234 567.00", '.'},   // one separator throughout
    {"1 23", '.'},           //
    {POUND "$20", '.'},      // one currency sign
    {POUND "20 " EURO, '.'}, //
    {"--20", '.'},           // one sign
    {"-" POUND "-20", '.'},  //
    {"(-20.07)", '.'},       // parentheses and a minus
    {"(20.07", '.'},         //
    {"20.07-", '.'},         //
    {"EUR 20", '.'},         // only the three signs
    {".5", '.'},             //
    {"5.", '.'},             //
    {"1e3", '.'},            // no exponents in what a sheet shows
    {"", '.'},               //
    {POUND, '.'},            //
    {"21474836.48", '.'},    // beyond 32 bits
    {"21474836.475", '.'},   // rounded beyond 32 bits
};

TEST(ShownAmount, OtherTextIsRefused)
{
    for (const Refused& c : bad)
        EXPECT_FALSE(parseAmount(c.text, c.mark).hundredths)
            << '"' << c.text << "\" with " << c.mark;
}

} // namespace
} // namespace hl::tool
