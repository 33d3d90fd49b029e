// The edges of the item menu's zone on every series page.
#include "series_checks.h"

#include <vector>

namespace series {
namespace {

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

class MenuZone : public SeriesTest, public ::testing::WithParamInterface<Edges> {};

// Each click picks the item whose band holds its row, picks none inside the zone but off the
// items (item 0 is plotted, nothing lit), or does nothing outside the zone: then the series
// redrawn would show changed values, and the window does not change.
TEST_P(MenuZone, PicksByTheItemsBandsInsideTheZoneOnly)
{
    const Edges& edges = GetParam();
    drawWindow(edges.tab);
    View view = View::fresh(edges.tab);
    Canvas expected = page(view);
    for (const Step& step : edges.steps) {
        SCOPED_TRACE("click at (" + std::to_string(step.x) + ", " + std::to_string(step.y) + ")");
        if (step.outcome == Outcome::nothing) {
            change(folder(), std::string(item(view.tab, view.item).file));
        } else {
            view = step.outcome == Outcome::pick ? view.picked(step.item) : view.pickedNone();
            expected = page(view);
        }
        expectPage(clickTo(step.x, step.y, expected), expected);
    }
}

constexpr Outcome pick = Outcome::pick, none = Outcome::none, nothing = Outcome::nothing;

// Zone: x 335 to 499, rows 75 to the tab's last row; item k's band is rows 76 + 18k to 93 + 18k.
INSTANTIATE_TEST_SUITE_P(
    SeriesTabs, MenuZone,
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
    [](const auto& edges) { return std::string(tabLabel(edges.param.tab)); });

} // namespace
} // namespace series
