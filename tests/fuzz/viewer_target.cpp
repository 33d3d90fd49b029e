// Fuzz target: the viewer's reading and drawing. The input becomes the data files of one page
// (viewer_input.h); the page is opened from its tab and then shown in every view, each year
// or item of its menu in each view option, all through the real click routing and drawn
// through recording primitives. Every draw is checked (draw_checks.h); the sanitizers watch
// the rest.
#include "breach.h"
#include "draw_checks.h"
#include "scratch.h"
#include "support/page_layout.h"
#include "support/recorder.h"
#include "viewer_input.h"

#include "app/click.h"
#include "app/shell.h"
#include "data/catalogue.h"
#include "data/reader.h"

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace {

int shownTab = 0;

// One button-1 press at (x, y), as the event loop hands it on, and the checks of its draw.
void press(int x, int y)
{
    hl::test::ops.clear();
    hl::take(hl::clicked(hl::viewShown(), {x, y}));
    hl::fuzz::checkDraw(hl::test::ops, shownTab);
}

void everyView(int tab)
{
    shownTab = tab;
    // The tab's button: the page drawn from scratch.
    press(hl::test::tabs::middleX(tab), hl::test::tabs::middleY);
    const int firstOption = tab == 0 ? 404 : 321;
    const int options = tab == 0 ? 2 : 3;
    for (int item = 0; item < hl::itemCount(tab); ++item) {
        press(400, 93 + 18 * item - 5); // the menu entry
        for (int option = 0; option < options; ++option) press(100, firstOption + 18 * option - 9);
    }
}

const std::filesystem::path& dataFolder()
{
    static const std::filesystem::path dir = hl::fuzz::scratch() / "data";
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const hl::fuzz::PageFiles page = hl::fuzz::readPageFiles({data, size});
    hl::fuzz::writeFolder(dataFolder(), page.files);
    // The viewer reads its working directory; the fuzzer's own paths may be relative to ours.
    static const int home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (home < 0 || ::chdir(dataFolder().c_str()) != 0)
        hl::fuzz::breach("cannot enter the data folder");
    // The buffer that outlives a read starts as at start-up, so that an input replays alike.
    hl::seriesValues = {};
    everyView(page.tab);
    if (::fchdir(home) != 0) hl::fuzz::breach("cannot leave the data folder");
    return 0;
}
