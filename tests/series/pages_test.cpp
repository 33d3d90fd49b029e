// The frame of every series page, the scale selector and the edges of the item menu's zone.
#include "layout.h"
#include "session.h"

#include <vector>

namespace series {
namespace {

class SeriesPage : public ScreenTest, public ::testing::WithParamInterface<int> {};

// Heading, money scale, decade axis, grid, menu with item 0 chosen, view options with option 1
// chosen, the inflation-corrected trace of item 0, the link line, and the tab's label in white.
TEST_P(SeriesPage, IsDrawnFromScratchWithItsDefaults)
{
    const int tab = GetParam();
    xdrive::Picture shot = session().show_tab(tab);
    expect_page(shot, session().page(View::fresh(tab)));
}

INSTANTIATE_TEST_SUITE_P(Tabs, SeriesPage, ::testing::Range(1, 8),
                         [](const auto& tab) { return std::string(tab_label(tab.param)); });

using ScaleSelector = ScreenTest;

// The same cents stand 40 pixels above the zero line of row 226 for "Per Person Per Day"
// (25 cents a pixel) and on the zero line of row 146 for the other items (25000 a pixel).
TEST_F(ScaleSelector, AnalysisPerPersonPerDayHasItsOwnScaleAndThePageComesBackToItsOwn)
{
    Session& s = session();
    s.folder().write("pppd.dat", Values(35, 1000));
    s.folder().write("surp3.dat", Values(35, 1000));
    s.show_tab(analysis_tab);
    View view = View::fresh(analysis_tab);
    // Inflation-corrected 1000 cents: 40 x the factor pixels, 160 at most above row 226.
    const std::vector<Probe> per_day{{276, 186, colour::yellow}, // 1999: 40.7 -> 40
                                     {231, 170, colour::yellow}, // 1990: 56.3 -> 56
                                     {116, 66, colour::yellow},  // 1967: 427 -> 160
                                     {276, 146, colour::grid}};  // not on row 146
    const std::vector<Probe> other{{276, 146, colour::yellow},   // 0.04 -> 0
                                   {116, 146, colour::yellow},   // 1967: 0.43 -> 0
                                   {276, 186, colour::grid}};

    for (int k : {7, 0, 1, 2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE("after picking item " + std::to_string(k));
        view = view.picked(k);
        Canvas expected = s.page(view);
        xdrive::Picture shot = s.click(400, item_y(k), &expected);
        expect_page(shot, expected);
        if (k == 7) expect_probes(shot, per_day);
        if (k == 0) expect_probes(shot, other);
    }
    SCOPED_TRACE("drawn from scratch after item 7");
    expect_page(s.show_tab(analysis_tab), s.page(View::fresh(analysis_tab)));
}

enum class Outcome { pick, none, nothing };
struct Step {
    int x, y;
    Outcome outcome;
    int item = 0;
};
struct Edges {
    int tab;
    std::vector<Step> steps;
};

void PrintTo(const Edges& edges, std::ostream* out) { *out << "tab " << edges.tab; }

class MenuZone : public ScreenTest, public ::testing::WithParamInterface<Edges> {};

// Each click picks the item whose band holds its row, picks none inside the zone but off the
// items (item 0 is plotted, nothing lit), or does nothing outside the zone: then the series
// redrawn would show changed values, and the window does not change.
TEST_P(MenuZone, PicksByTheItemsBandsInsideTheZoneOnly)
{
    Session& s = session();
    const Edges& edges = GetParam();
    s.show_tab(edges.tab);
    View view = View::fresh(edges.tab);
    Canvas expected = s.page(view);
    for (const Step& step : edges.steps) {
        SCOPED_TRACE("click at (" + std::to_string(step.x) + ", " + std::to_string(step.y) + ")");
        if (step.outcome == Outcome::nothing) {
            s.folder().change(std::string(item(view.tab, view.item).file));
        } else {
            view = step.outcome == Outcome::pick ? view.picked(step.item) : view.picked_none();
            expected = s.page(view);
        }
        expect_page(s.click(step.x, step.y, &expected), expected);
    }
}

constexpr Outcome pick = Outcome::pick, none = Outcome::none, nothing = Outcome::nothing;

// Zone: x 335 to 499, rows 75 to the tab's last row; item k's band is rows 76 + 18k to 93 + 18k.
INSTANTIATE_TEST_SUITE_P(
    Tabs, MenuZone,
    ::testing::Values(Edges{1,
                            {{400, 74, nothing},
                             {400, 75, none},
                             {400, 76, pick, 0},
                             {400, 182, pick, 5},
                             {400, 183, nothing},
                             {334, 100, nothing},
                             {335, 100, pick, 1},
                             {499, 130, pick, 3},
                             {500, 130, nothing}}},
                      Edges{2,
                            {{400, 75, none},
                             {400, 93, pick, 0},
                             {400, 94, pick, 1},
                             {400, 182, pick, 5},
                             {400, 183, nothing}}},
                      Edges{3,
                            {{400, 165, pick, 4},
                             {400, 166, none},
                             {400, 111, pick, 1},
                             {400, 182, none},
                             {400, 183, nothing}}},
                      Edges{4, {{400, 182, pick, 5}, {400, 183, nothing}, {400, 75, none}}},
                      Edges{5, {{400, 200, pick, 6}, {400, 201, nothing}, {400, 75, none}}},
                      Edges{6,
                            {{400, 165, pick, 4},
                             {400, 166, none},
                             {400, 112, pick, 2},
                             {400, 168, none},
                             {400, 169, nothing}}},
                      Edges{7, {{400, 218, pick, 7}, {400, 219, nothing}, {400, 75, none}}}),
    [](const auto& edges) { return std::string(tab_label(edges.param.tab)); });

} // namespace
} // namespace series
