// A year of balances at the ends of the 32-bit range on screen: the statistics show their true
// figures, the widest of them inside the cleared area, and nothing of them reaches the trace key.
#include "balances_page.h"
#include "session.h"

#include <limits>
#include <string>

using namespace screen;

namespace {

constexpr std::int32_t intMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t intMax = std::numeric_limits<std::int32_t>::max();

// Both accounts at the top of the range all year, but for one day at the bottom.
Records extremeYear()
{
    Records days = sameEveryDay(365, intMax, intMax);
    days[200] = {intMin, intMin};
    return days;
}

// Option 0 of the view options: money as recorded.
constexpr Point asRecorded{100, 392};

struct ExtremeCase {
    const char* name;
    bool corrected;
    // Worked by hand. Corrected by 1991's factor 1.2879004329004329, 2147483647 cents become
    // 2765745118 and -2147483648 become -2765745119 (truncated toward zero): two of each make
    // 5531490236 and -5531490238. The average is (364 x 5531490236 - 5531490238) / 365, and
    // as recorded (364 x 4294967294 - 4294967296) / 365, both truncated.
    const char* maximum;
    const char* minimum;
    const char* average;
    const char* swing;
};

class ExtremeYear : public ScreenTest, public ::testing::WithParamInterface<ExtremeCase> {
  protected:
    ::testing::AssertionResult showsText(const std::string& bytes, int x, int baseline,
                                         std::uint32_t colour)
    {
        return shows(server(), shot(), {bytes, x, baseline, colour, black});
    }
};

TEST_P(ExtremeYear, ShowsTheTrueFiguresInsideTheClearedArea)
{
    const ExtremeCase& c = GetParam();
    folder().writeYear(1991, extremeYear());
    start();
    BalancesView view{.file = extremeYear()};
    if (!c.corrected) {
        click(asRecorded.x, asRecorded.y);
        view.corrected = false;
        view.optionsLit = {true, false};
    }
    EXPECT_TRUE(showsText(c.maximum, 92, 321, white));
    EXPECT_TRUE(showsText(c.minimum, 92, 339, white));
    EXPECT_TRUE(showsText(c.average, 92, 357, white));
    EXPECT_TRUE(showsText(c.swing, 92, 375, white));
    // Between the cleared area and the trace key the rows stay black.
    for (int x = statisticsArea.right + 1; x < 184; ++x)
        for (int y = statisticsArea.top; y <= statisticsArea.bottom; ++y)
            ASSERT_EQ(shot().at(x, y), black) << x << ", " << y;
    EXPECT_TRUE(looksLike(server(), shot(), balancesPage(view), statisticsArea));
    EXPECT_TRUE(looksLike(server(), shot(), balancesPage(view)));
}

INSTANTIATE_TEST_SUITE_P(
    Views, ExtremeYear,
    ::testing::Values(ExtremeCase{"Corrected", true, "55314902.36", "-55314902.38", "55011807.00",
                                  "110629804.74"},
                      ExtremeCase{"AsRecorded", false, "42949672.94", "-42949672.96", "42714332.26",
                                  "85899345.90"}),
    CaseName());

TEST_F(ExtremeYear, TheNextYearClearsTheWidestFigures)
{
    Records plain = sameEveryDay(365, 100000, 50000);
    folder().writeYear(1991, extremeYear());
    folder().writeYear(1993, plain);
    start();
    ASSERT_TRUE(showsText("110629804.74", 92, 375, white));
    const Point pick = yearClick(1993);
    click(pick.x, pick.y);
    // 100000 and 50000 cents times 1993's factor 1.2018461662761575 are 120184 and 60092.
    EXPECT_TRUE(showsText("01802.76", 92, 321, white));
    EXPECT_TRUE(showsText("00000.00", 92, 375, white));
    EXPECT_TRUE(
        looksLike(server(), shot(), balancesPage({.year = 1993, .yearLit = 1993, .file = plain})));
    for (int x = 92 + 6 * 8; x < 184; ++x)
        for (int y = statisticsArea.top; y <= statisticsArea.bottom; ++y)
            ASSERT_EQ(shot().at(x, y), black) << x << ", " << y;
}

} // namespace
