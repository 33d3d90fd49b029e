// The picture tool's PNG files against the viewer's own window: the viewer started by the
// screen harness on the same data folder and clicked to the same view as the tool clicks to it
// (its tab, its menu item, its view option) shows, pixel for pixel, what the tool wrote. What
// each page must show by the layout is the screen tests' to check; here it is that the tool
// shows the viewer's window as the viewer draws it.
// The harness first: it brings GoogleTest in before the X headers.
#include "household.h"
#include "series_checks.h"

#include "fixture.h"
#include "support/page_layout.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using screen::Point;

constexpr int balancesTab = 0;

struct ViewCase {
    const char* name;
    std::string file; // the tool's picture
    int tab;
    std::optional<Point> item;   // the click on its menu item, if any
    std::optional<Point> option; // the click on its view option, if any
};

void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.name; }

constexpr Point tabButton(int tab)
{
    return {hl::test::tabs::middleX(tab), hl::test::tabs::middleY};
}
constexpr Point seriesItem(int k) { return {400, series::itemY(k)}; }
constexpr Point seriesOption(int i) { return {150, series::optionY(i)}; }
// Option i of the Balances page alone: rows 392 to 403 for option 0, 405 to 420 for option 1.
constexpr Point balancesOption(int i) { return {150, 397 + 15 * i}; }

class SameAsTheWindow : public screen::ScreenTest, public ::testing::WithParamInterface<ViewCase> {
  protected:
    void SetUp() override
    {
        pictest::writeData(folder().path().string());
        start();
    }
    // A click known to change the window: a tab other than the one shown, a menu item.
    void clickChanging(Point p) { click(p.x, p.y, 1, screen::Change::expected); }
};

TEST_P(SameAsTheWindow, ThePictureIsTheViewersWindow)
{
    const ViewCase& c = GetParam();
    const pictest::Drawing& run = pictest::drawing();
    ASSERT_EQ(run.outcome.status, 0) << run.outcome.err;
    const pictest::PngFile& png = pictest::png(c.file);
    ASSERT_EQ(png.error, "") << c.file;

    if (c.tab != balancesTab)
        clickChanging(tabButton(c.tab));
    else
        click(tabButton(c.tab).x, tabButton(c.tab).y); // the first page, drawn again
    if (c.item) clickChanging(*c.item);
    if (c.option) {
        const bool changes = !(grab() == png.picture);
        click(c.option->x, c.option->y, 1,
              changes ? screen::Change::expected : screen::Change::unknown);
    }
    const xdrive::Picture window = shot();
    EXPECT_TRUE(window == png.picture)
        << c.file << " is not the viewer's window:\n"
        << series::differences(window, png.picture, series::wholeWindow);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SameAsTheWindow,
    ::testing::Values(
        // The eight pages drawn from scratch.
        ViewCase{"Balances", "balances.png", 0, std::nullopt, std::nullopt},
        ViewCase{"Income", "income.png", 1, std::nullopt, std::nullopt},
        ViewCase{"Taxation", "taxation.png", 2, std::nullopt, std::nullopt},
        ViewCase{"House", "house.png", 3, std::nullopt, std::nullopt},
        ViewCase{"Utilities", "utilities.png", 4, std::nullopt, std::nullopt},
        ViewCase{"Car", "car.png", 5, std::nullopt, std::nullopt},
        ViewCase{"Summary", "summary.png", 6, std::nullopt, std::nullopt},
        ViewCase{"Analysis", "analysis.png", 7, std::nullopt, std::nullopt},
        // The views named on the tool's command line.
        ViewCase{"Balances1995AsRecorded", "balances-1995-recorded.png", 0, screen::yearClick(1995),
                 balancesOption(0)},
        ViewCase{"HouseInsuranceAsRecorded", "house-house-insurance-recorded.png", 3, seriesItem(2),
                 seriesOption(0)},
        ViewCase{"UtilitiesGasBoth", "utilities-gas-both.png", 4, seriesItem(1), seriesOption(2)},
        ViewCase{"AnalysisPerPersonPerDayCorrected", "analysis-per-person-per-day-corrected.png", 7,
                 seriesItem(7), seriesOption(1)}),
    screen::CaseName());

} // namespace
