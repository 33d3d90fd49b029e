// What the workbook writers rest on: XML text escaped and closed in order, and the serial
// numbers of dates in the spreadsheets' 1900 date system.
#include "readers/xlsx_dates.h"
#include "table/dates.h"
#include "xml/xml_writer.h"

#include <gtest/gtest.h>

namespace hl::tool {
namespace {

TEST(XmlEscaped, MarkupAndControlCharacters)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"balances-1991", "balances-1991"},
        {"a&b", "a&amp;b"},
        {"<t>", "&lt;t&gt;"},
        {"say \"x\"", "say &quot;x&quot;"},
        {"it's", "it's"}, // only in double-quoted attributes, so an apostrophe is plain
        {"tab\tline\nreturn\r", "tab&#9;line&#10;return&#13;"},
        {std::string_view("nul\0bell\x07", 9), "nul\xEF\xBF\xBD"
                                               "bell\xEF\xBF\xBD"},
        {"\xC2\xA3 20.07 \xE2\x82\xAC", "\xC2\xA3 20.07 \xE2\x82\xAC"}, // UTF-8 kept as it is
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(xmlEscaped(text), escaped) << text;
}

TEST(XmlWriter, ElementsCloseInOrderAndFinishClosesTheRest)
{
    XmlWriter x;
    x.open("a", {{"n", "1 < 2"}, {"m", "\"q\""}});
    x.leaf("b", {{"k", "&"}});
    x.textElement("c", "x>y");
    x.open("d");
    x.text("t");
    EXPECT_EQ(x.finish(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<a n=\"1 &lt; 2\" m=\"&quot;q&quot;\"><b k=\"&amp;\"/><c>x&gt;y</c>"
                          "<d>t</d></a>");
}

TEST(SerialOfDate, DaysSince30December1899)
{
    // 61 is 1 March 1900 as the spreadsheets count, 36526 the well-known 1 January 2000.
    const std::pair<Date, int> cases[] = {
        {{1900, 3, 1}, 61},      {{1991, 1, 1}, 33239}, {{1992, 2, 29}, 33663},
        {{1992, 3, 1}, 33664},   {{2000, 1, 1}, 36526}, {{2000, 12, 31}, 36891},
        {{2001, 12, 31}, 37256},
    };
    for (const auto& [date, serial] : cases) EXPECT_EQ(serialOfDate(date), serial) << isoDate(date);
}

} // namespace
} // namespace hl::tool
