// Drawing the expected series page.
#include "series_page.h"

#include "series_layout.h"
#include "support/page_layout.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace series {
namespace {

// At least six digits, so that black reads 0x000000. Even eight digits with prefix and terminator
// take 11 of the 16 bytes.
std::string hex(std::uint32_t rgb)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", rgb);
    return text;
}

std::string year(int entry) { return std::to_string(1966 + entry); }

// Differences grouped by what should have been there, in the order first met.
struct Report {
    // One named thing that came out wrong: how many of its pixels differ, and the position and
    // colours of the first of them.
    struct Group {
        std::string what;
        int count = 0;
        int x = 0, y = 0;
        std::uint32_t expected = 0, actual = 0;
    };
    std::vector<Group> groups;
    // All differing pixels, including those of groups that done() does not print.
    int count = 0;
    // Looks the name up among the groups met so far. A known name only raises the counts, so the
    // position and colours stay those of its first pixel.
    void add(int x, int y, std::uint32_t expected, std::uint32_t actual, const std::string& what)
    {
        ++count;
        for (Group& g : groups)
            if (g.what == what) {
                ++g.count;
                return;
            }
        groups.push_back({what, 1, x, y, expected, actual});
    }
    // Returns an empty text when nothing differed, which is how callers recognise a match.
    [[nodiscard]] std::string done() const
    {
        if (count == 0) return {};
        std::string text = std::to_string(count) + " pixels differ:";
        // At most 16 groups are printed, to keep a badly wrong page readable. The total in the
        // first line still covers them all.
        for (std::size_t i = 0; i < groups.size() && i < 16; ++i) {
            const Group& g = groups[i];
            text += "\n  " + std::to_string(g.count) + " of " + g.what + ", the first (" +
                    std::to_string(g.x) + ", " + std::to_string(g.y) + ") is " + hex(g.actual) +
                    ", expected " + hex(g.expected);
        }
        if (groups.size() > 16) text += "\n  ...";
        return text;
    }
};

// Visits row by row from the top, each row from the left, both ends of the area included. The
// "first" pixel in a report is therefore the topmost one, and the leftmost in its row.
template <typename Visit>
void eachPixel(const Rect& area, const std::vector<Rect>& holes, Visit visit)
{
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x)
            if (std::none_of(holes.begin(), holes.end(),
                             [&](const Rect& hole) { return hole.holds(x, y); }))
                visit(x, y);
}

} // namespace

// Finds the pixels of a text by letting the server draw it in white on a black scratch pixmap and
// collecting what turned white. Each text is drawn once and then served from the cache. The
// returned reference survives later calls, because a map does not move its elements on insertion.
const std::vector<Glyphs::Offset>& Glyphs::of(const std::string& bytes)
{
    if (auto found = cache_.find(bytes); found != cache_.end()) return found->second;
    // Room on all sides for glyph parts that reach beyond the advance box or the baseline.
    constexpr int margin = 16;
    const int width = xdrive::fontAdvance * static_cast<int>(bytes.size()) + 2 * margin;
    const int height = 2 * margin + 8;
    Display* dpy = server_.display();
    // Has the screen's default depth, so that the screen's black and white pixel values are valid
    // in it.
    Pixmap scratch = XCreatePixmap(dpy, server_.root(), static_cast<unsigned>(width),
                                   static_cast<unsigned>(height),
                                   static_cast<unsigned>(DefaultDepth(dpy, server_.screen())));
    GC gc = XCreateGC(dpy, scratch, 0, nullptr); // a fresh GC has the server's default font
    // The screen's own black and white: 0x000000 and 0xFFFFFF are their pixels only at 24 bits.
    XSetForeground(dpy, gc, BlackPixel(dpy, server_.screen()));
    // A new pixmap has undefined contents, so it has to be cleared before the text is drawn.
    XFillRectangle(dpy, scratch, gc, 0, 0, static_cast<unsigned>(width),
                   static_cast<unsigned>(height));
    XSetForeground(dpy, gc, WhitePixel(dpy, server_.screen()));
    XDrawString(dpy, scratch, gc, margin, margin + 8, bytes.data(), static_cast<int>(bytes.size()));
    // Must be read before the pixmap is freed below.
    xdrive::Picture drawn = xdrive::grab(server_, scratch, 0, 0, width, height);
    XFreeGC(dpy, gc);
    XFreePixmap(dpy, scratch);
    std::vector<Offset> offsets;
    // The text starts at (margin, margin + 8), and subtracting that makes the offsets relative to
    // the start of the baseline: the scratch pixel (16, 24) becomes (0, 0). Parts above the
    // baseline get a negative dy.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (drawn.at(x, y) == colour::white) offsets.push_back({x - margin, y - margin - 8});
    return cache_.emplace(bytes, std::move(offsets)).first->second;
}

// Each pixel starts with owner 0, the index of the name given here, so an untouched pixel can be
// named too. The size of owner_ is read from pixels_, which works because pixels_ is declared
// first.
Canvas::Canvas()
    : pixels_(static_cast<std::size_t>(xdrive::windowWidth * xdrive::windowHeight), colour::black),
      owner_(pixels_.size(), 0), whats_{"the black window (nothing is drawn here)"}
{
}

// Row-major index. The check matters because an x past the right edge would otherwise land
// silently in the next row. It turns a wrong coordinate in any drawing or comparison into an
// exception.
std::size_t Canvas::index(int x, int y)
{
    if (!wholeWindow.holds(x, y))
        throw std::out_of_range("(" + std::to_string(x) + ", " + std::to_string(y) +
                                ") lies outside the window");
    return static_cast<std::size_t>(y) * xdrive::windowWidth + static_cast<std::size_t>(x);
}

// Colour and owner change together, so a pixel drawn over several times carries the name of the
// last drawing. This is why the order of drawing counts.
void Canvas::set(int x, int y, std::uint32_t colour, std::size_t owner)
{
    pixels_[index(x, y)] = colour;
    owner_[index(x, y)] = owner;
}

// Each drawing gets a new number even if its name was used before. Reports group by the text of
// the name, so equal names still end up together.
std::size_t Canvas::ownerOf(std::string_view what)
{
    whats_.emplace_back(what);
    return whats_.size() - 1;
}

// Width and height are counts here, whereas line() includes both end points: x 34 with width 42
// covers the columns 34 to 75.
void Canvas::fill(std::string_view what, int x, int y, int width, int height, std::uint32_t colour)
{
    std::size_t owner = ownerOf(what);
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column) set(column, row, colour, owner);
}

// With one coordinate equal, the two loops shrink to a single row or column. The ends may come in
// either order, and equal ends give one pixel. A diagonal is refused, since the loops would fill
// its whole rectangle.
void Canvas::line(std::string_view what, int x0, int y0, int x1, int y1, std::uint32_t colour)
{
    if (x0 != x1 && y0 != y1)
        throw std::invalid_argument("only straight lines: " + std::string(what));
    std::size_t owner = ownerOf(what);
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) set(x, y, colour, owner);
}

// Sets only the pixels of the glyphs. The background colour is not painted, just recorded with the
// text, so whatever should lie behind it must be drawn first.
void Canvas::text(std::string_view what, Glyphs& glyphs, const std::string& bytes, int x,
                  int baseline, std::uint32_t colour, std::uint32_t background)
{
    std::size_t owner = ownerOf(what);
    for (const Glyphs::Offset& o : glyphs.of(bytes)) set(x + o.dx, baseline + o.dy, colour, owner);
    texts_.push_back(xdrive::Text{bytes, x, baseline, colour, background});
}

// Each differing pixel is reported under the name of the drawing that last set it on the expected
// canvas.
std::string differences(const Canvas& expected, const xdrive::Picture& shot, const Rect& area,
                        const std::vector<Rect>& holes)
{
    Report report;
    eachPixel(area, holes, [&](int x, int y) {
        if (expected.at(x, y) != shot.at(x, y))
            report.add(x, y, expected.at(x, y), shot.at(x, y), expected.what(x, y));
    });
    return report.done();
}

// A shot has no owners, so all differences fall into one group, "changed", with the old colour
// printed as the expected one.
std::string differences(const xdrive::Picture& before, const xdrive::Picture& after,
                        const Rect& area, const std::vector<Rect>& holes)
{
    Report report;
    eachPixel(area, holes, [&](int x, int y) {
        if (before.at(x, y) != after.at(x, y))
            report.add(x, y, before.at(x, y), after.at(x, y), "changed");
    });
    return report.done();
}

// Works on a copy and keeps the mode and the lit options: picking an item does not change how it
// is plotted.
View View::picked(int k) const
{
    View next = *this;
    next.item = k;
    next.litItem = k;
    return next;
}

View View::pickedNone() const
{
    View next = *this;
    next.item = 0;
    next.litItem = -1;
    return next;
}

View View::options(std::array<bool, 3> lit) const
{
    View next = *this;
    next.litOptions = lit;
    next.mode = 1; // when no option is lit
    // No early exit, so that the last lit option wins: {true, true, false} gives mode 1.
    for (int i = 0; i < 3; ++i)
        if (lit[static_cast<std::size_t>(i)]) next.mode = i;
    return next;
}

// Divides the entry by the units per pixel of its scale, drops the fraction and limits the result
// to the plot. On tab 1, a value of 1,000,000 gives 40 as recorded; corrected for entry 24 it is
// 1,408,241 / 25000, which becomes 56.
int level(TraceKind trace, const Values& values, int entry, int tab, int item)
{
    const std::int32_t value = values.at(static_cast<std::size_t>(entry));
    // Sets the limits of the result: a baseline of 226 allows levels from -40 to 160, one of 266
    // allows 0 to 200.
    int base = baseline(selector(tab, item));
    double raw = 0;
    switch (trace) {
    case TraceKind::recorded:
        // Integer division, which cuts towards zero for negative values as well: -39999 / 25000 is
        // -1.
        raw = value / moneyDivisor(selector(tab, item));
        break;
    case TraceKind::consumption:
        raw = value / consumptionDivisor(item);
        break;
    case TraceKind::corrected:
        // Computed in double, where the product cannot overflow as it could in 32 bits. The
        // truncation then matches the integer division of the other two cases.
        raw = std::trunc(static_cast<double>(value) * factor(entry) /
                         moneyDivisor(selector(tab, item)));
        break;
    }
    // Inside the plot area, whatever the baseline: y from 66 to 266.
    return static_cast<int>(std::clamp(raw, double(base - plotBottom), double(base - plotTop)));
}

namespace {

void tabStrip(Canvas& c, Glyphs& g, int tab)
{
    // The buttons come first, because filling them afterwards would wipe out the labels.
    for (int i = 0; i < hl::test::tabs::count; ++i)
        c.fill("tab button " + std::to_string(i), hl::test::tabs::left(i), hl::test::tabs::top,
               hl::test::tabs::width, hl::test::tabs::height, colour::grid);
    for (int i = 0; i < 8; ++i)
        c.text("tab label \"" + std::string(tabLabel(i)) + "\"" + (i == tab ? " (current)" : ""), g,
               std::string(tabLabel(i)), tabLabelX(i), 32, i == tab ? colour::white : colour::text,
               colour::grid);
}

void moneyScale(Canvas& c, Glyphs& g, int s)
{
    // The canvas is black here already. The fill gives the area a name, so that a leftover of an
    // earlier scale is reported as such.
    c.fill("cleared money scale", 34, 61, 42, 210, colour::black);
    for (int i = 0; i < 6; ++i) {
        // From 66 to 266, the heights of the horizontal grid lines, so each tick continues one.
        // The label baseline lies 5 pixels lower to centre the text on the tick.
        const int y = 66 + 40 * i;
        c.line("money scale tick " + std::to_string(i), 66, y, 72, y, colour::text);
        c.text("money scale label " + std::to_string(i) + " of selector " + std::to_string(s), g,
               scaleLabel(s, i), 34, y + 5, colour::text, colour::black);
    }
    c.line("money scale axis line", 72, 66, 72, 266, colour::text);
}

void decadeAxis(Canvas& c, Glyphs& g)
{
    for (int i = 0; i < 4; ++i) {
        // The left edge, 79, stands for 1960, and 50 pixels are ten years.
        const int x = 79 + 50 * i;
        c.text("decade label " + std::string(decadeLabel(i)), g, std::string(decadeLabel(i)),
               x + 12, 290, colour::text, colour::black);
        c.line("decade tick at x " + std::to_string(x), x, 273, x, 279, colour::text);
    }
    // The loop draws a tick at the start of each decade; this one ends the last decade at the
    // right edge.
    c.line("closing decade tick", 279, 273, 279, 279, colour::text);
    c.line("decade axis line", 79, 273, 279, 273, colour::text);
}

void grid(Canvas& c)
{
    // Covers only the columns 79 to 278 and the rows 66 to 265. The last column and row of the
    // plot are covered by the grid lines at 279 and 266.
    c.fill("cleared plot area", 79, 66, 200, 200, colour::black);
    for (int y = 66; y <= 266; y += 40)
        c.line("grid line y " + std::to_string(y), 79, y, 279, y, colour::grid);
    for (int x = 79; x <= 279; x += 50)
        c.line("grid line x " + std::to_string(x), x, 266, x, 66, colour::grid);
}

void menu(Canvas& c, Glyphs& g, const View& v)
{
    // Only the tab's own items are listed. item() throws for tab 0, so this menu cannot be drawn
    // for the Balances page.
    for (int k = 0; k < itemCount[static_cast<std::size_t>(v.tab)]; ++k) {
        bool lit = k == v.litItem;
        c.text("menu item " + std::to_string(k) + (lit ? " (chosen)" : ""), g,
               std::string(item(v.tab, k).label), 335, 91 + 18 * k,
               lit ? colour::green : colour::text, colour::black);
    }
}

// More than one option can be lit at once, so each flag is looked at on its own and not derived
// from the mode.
void viewOptions(Canvas& c, Glyphs& g, const View& v)
{
    for (int i = 0; i < 3; ++i) {
        bool lit = v.litOptions[static_cast<std::size_t>(i)];
        c.text("view option " + std::to_string(i) + (lit ? " (chosen)" : ""), g, optionText(i), 34,
               319 + 18 * i, lit ? optionColour(i) : colour::text, colour::black);
    }
}

// Draws a staircase: for each year a riser from the previous level to the new one, then a level 5
// pixels wide. Entry 0, the year 1966, is not drawn itself and only sets where the first riser
// starts.
void trace(Canvas& c, TraceKind kind, std::uint32_t rgb, const Values& values, const View& v)
{
    const int base = baseline(selector(v.tab, v.item));
    const bool red = kind == TraceKind::consumption;
    const std::string name = red                            ? "red consumption trace"
                             : kind == TraceKind::corrected ? "yellow trace"
                                                            : "green trace";
    // Only the years the file holds, 1967 to 1999 at most.
    const int last = std::min(33, static_cast<int>(values.size()) - 1);
    if (last < 1) return;
    int prev = level(kind, values, 0, v.tab, v.item);
    for (int i = 1; i <= last; ++i) {
        // 1967 starts at 79 + 7 * 5 = 114, and 1999 starts at 274 and ends on the right edge, 279.
        const int x = 114 + 5 * (i - 1);
        const int cur = level(kind, values, i, v.tab, v.item);
        const int y = base - cur;
        // The red trace leaves out zero years. A riser is skipped only when it starts from zero,
        // so a fall to zero is still drawn down to the baseline, while the rise out of it is not.
        if (!(red && prev == 0)) c.line(name + " riser into " + year(i), x, base - prev, x, y, rgb);
        if (!(red && cur == 0)) c.line(name + " level of " + year(i), x, y, x + 5, y, rgb);
        prev = cur;
    }
}

void energyStrip(Canvas& c, Glyphs& g, int item)
{
    // Cleared for every Utilities item, since the scale of item 0 or 1 must disappear when another
    // item is picked.
    c.fill("cleared energy scale strip", 285, 61, 40, 210, colour::black);
    if (item > 1) return;
    for (int k = 0; k < 6; ++k) {
        const int y = 66 + 40 * k;
        c.line("energy scale tick " + std::to_string(k), 285, y, 290, y, colour::red);
        c.text("energy scale label " + std::to_string(k), g, std::string(energyLabel(item, k)), 292,
               y + 5, colour::red, colour::black);
    }
    c.line("energy scale axis line", 285, 66, 285, 266, colour::red);
}

// A missing file becomes an empty series, for which trace() draws nothing.
Values contentsOf(const Contents& files, std::string_view name)
{
    auto found = files.find(std::string(name));
    return found == files.end() ? Values{} : found->second;
}

void plot(Canvas& c, Glyphs& g, const View& v, const Contents& files)
{
    Values values = contentsOf(files, item(v.tab, v.item).file);
    // The grid goes under the traces. Where traces meet, the later one shows: yellow over green,
    // and red over both.
    grid(c);
    if (v.mode == 0 || v.mode == 2) trace(c, TraceKind::recorded, colour::green, values, v);
    if (v.mode == 1 || v.mode == 2) trace(c, TraceKind::corrected, colour::yellow, values, v);
    if (v.tab != utilitiesTab) return;
    if (v.item <= 1)
        trace(c, TraceKind::consumption, colour::red, contentsOf(files, consumptionFile(v.item)),
              v);
    energyStrip(c, g, v.item);
}

void linkLine(Canvas& c, Glyphs& g, int tab)
{
    // The path starts where the base address ends, at 6 pixels a character.
    c.text("link line base", g, std::string(book), 34, 447, colour::yellow, colour::black);
    c.text("link line page path", g, std::string(pagePath(tab)),
           34 + 6 * static_cast<int>(book.size()), 447, colour::yellow, colour::black);
}

} // namespace

// Draws from back to front; plot() clears the plot area again and must therefore be the step that
// adds the traces. Tab 0 throws at the heading.
Canvas seriesPage(Glyphs& glyphs, const View& view, const Contents& files)
{
    Canvas c;
    tabStrip(c, glyphs, view.tab);
    c.text("page heading", glyphs, std::string(heading(view.tab)), 335, 71, colour::text,
           colour::black);
    moneyScale(c, glyphs, selector(view.tab, view.item));
    decadeAxis(c, glyphs);
    grid(c);
    menu(c, glyphs, view);
    viewOptions(c, glyphs, view);
    plot(c, glyphs, view, files);
    linkLine(c, glyphs, view.tab);
    return c;
}

} // namespace series
