// The series pages in a screen test: the default files of the data folder, the fixture that
// starts the viewer on them, where the pages are clicked, and the checks of a page.
#pragma once

// The harness first: it brings GoogleTest in before the X headers.
#include "session.h"

#include "expected.h"
#include "series_layout.h"
#include "series_page.h"
#include "support/page_layout.h"

#include <string>
#include <vector>

namespace series {

// The 35 values of a series whose level on its own page, as recorded, is the given number of
// pixels each year: value = level x the page's divisor.
[[nodiscard]] Values levels(const std::vector<int>& perYear, std::int32_t divisor);
// The default values of a series file: each series a distinct step pattern that stays inside
// its page's plot area as recorded.
[[nodiscard]] Values defaultSeries(const std::string& name);
// All 44 series files with their defaults and 365 days of small balances for every year.
void writeDefaultFiles(screen::Folder& folder);
// Rewrites a series with every value raised, so that a redraw of it can be seen.
void change(screen::Folder& folder, const std::string& name);
// What the series files written to the folder give the viewer.
[[nodiscard]] Contents seriesIn(const screen::Folder& folder);

// Every test starts with the default files and a live viewer on the Balances page, with the
// recording opener first on its PATH.
class SeriesTest : public screen::ScreenTest {
  protected:
    SeriesTest() : ScreenTest(screen::SessionOptions().withOpener()) {}
    // With these options besides the opener.
    explicit SeriesTest(screen::SessionOptions options) : ScreenTest(options.withOpener()) {}
    void SetUp() override;

    // The series page as the files hold it now.
    [[nodiscard]] Canvas page(const View& view);
    // A click that is to bring the expected page: when the window differs from it, waits for it
    // to change before it settles.
    xdrive::Picture clickTo(int x, int y, const Canvas& expected);
    // Clicks the tab's button; for a series tab, expects the page drawn from scratch.
    xdrive::Picture drawWindow(int tab);
    // Every tab drawn from scratch: the first page and the Balances tab after the last against
    // balances, tabs 1 to 7 against their series pages; each window passed through seen, when
    // given, before it is compared.
    void expectEveryTab(const screen::Expected& balances,
                        xdrive::Picture (*seen)(const xdrive::Picture&) = nullptr);

  private:
    int tab_ = balancesTab; // the tab last shown
};

// Where a tab's button is clicked.
constexpr int tabX(int tab) { return hl::test::tabs::middleX(tab); }
constexpr int tabY = hl::test::tabs::middleY;
// A click on item k of a series page's menu, inside its band.
constexpr int itemY(int k) { return 85 + 18 * k; }

// A click on view option i, inside its band: option i's rows are 303 + 18i to 321 + 18i, and
// the page passes only rows 310 to 355 to the options.
constexpr int optionY(int i) { return 315 + 18 * i; }

// The shot is the expected page: every pixel, and every text as the server draws it.
void expectPage(const xdrive::Picture& shot, const Canvas& expected);

// A pixel worked out by hand.
struct Probe {
    int x, y;
    std::uint32_t colour;
};
void expectProbes(const xdrive::Picture& shot, const std::vector<Probe>& probes);
// None of the colours anywhere inside the area.
void expectAbsent(const xdrive::Picture& shot, const Rect& area,
                  const std::vector<std::uint32_t>& colours, const std::string& what);

} // namespace series
