// The link line and its launch. The command is made only of the built-in base and the
// built-in page paths; its trailing "&" lets the shell start xdg-open in the background and
// return at once, so the event loop never waits and no child is left unreaped.
#include "view/link.h"

#include "draw/draw.h"
#include "draw/palette.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace hl {
namespace {

// Each page's chapter, relative to the base: the line shows it, the command runs it.
constexpr std::array<std::string_view, 8> chapters{
    "chap06/savlim.html#applet", "chap05.html#income_total", "chap05.html#taxation",
    "chap05.html#fixedcosts",    "chap05.html#utils",        "chap05.html#carcost",
    "chap05.html#summary",       "chap05.html#analysis"};

constexpr std::string_view opener = "xdg-open ";
constexpr std::string_view inBackground = " &";
constexpr std::size_t longestChapter =
    std::max_element(chapters.begin(), chapters.end(), [](std::string_view a, std::string_view b) {
        return a.size() < b.size();
    })->size();

} // namespace

std::string_view chapterOf(int tab) { return chapters[tab]; }

void drawLinkLine(int tab)
{
    draw::colour(palette::yellow);
    draw::text(linkX, linkBaseline, bookBase);
    draw::text(linkX + 6 * static_cast<int>(bookBase.size()), linkBaseline, chapters[tab]);
}

void openChapter(int tab)
{
    // "xdg-open ", the base, the chapter, " &" and the terminator.
    char command[opener.size() + bookBase.size() + longestChapter + inBackground.size() + 1];
    char* end = command;
    for (std::string_view part : {opener, bookBase, chapters[tab], inBackground})
        end = std::copy(part.begin(), part.end(), end);
    *end = '\0';
    [[maybe_unused]] int status = std::system(command);
}

} // namespace hl
