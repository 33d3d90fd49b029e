// The link line and its launch. The command is made only of the built-in base and the
// built-in page paths; its trailing "&" lets the shell start xdg-open in the background and
// return at once, so the event loop never waits and no child is left unreaped.
#include "view/link.h"

#include "draw/draw.h"
#include "draw/palette.h"
#include "view/state.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace hl {
namespace {

constexpr std::array<std::string_view, 8> linkPaths{
    "chap06/savlim.html#applet &", "chap05.html#income_total &", "chap05.html#taxation &",
    "chap05.html#fixedcosts &",    "chap05.html#utils &",        "chap05.html#carcost &",
    "chap05.html#summary &",       "chap05.html#analysis &"};

// Bytes of each entry the line shows: all but the trailing " &".
constexpr std::array<int, 8> shown{25, 24, 20, 22, 17, 19, 19, 20};

constexpr std::string_view prefix = "xdg-open ";
constexpr std::size_t base = prefix.size() + bookBase.size();

// "xdg-open ", the base, then the entry of the last launch with its terminator.
char linkCommand[base + 27 + 1] = "xdg-open " HL_BOOK;

} // namespace

void drawLinkLine()
{
    draw::colour(palette::yellow);
    draw::text(34, 447, bookBase);
    draw::text(34 + 6 * static_cast<int>(bookBase.size()), 447,
               linkPaths[currentTab].substr(0, shown[currentTab]));
}

void openChapter()
{
    std::memcpy(linkCommand + base, linkPaths[currentTab].data(), linkPaths[currentTab].size());
    linkCommand[base + linkPaths[currentTab].size()] = '\0';
    [[maybe_unused]] int status = std::system(linkCommand);
}

} // namespace hl
