// The series pages' default files, fixture and checks.
#include "series_checks.h"

#include <cstdio>
#include <stdexcept>

namespace series {
namespace {

std::string printable(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// The scale a file is drawn on where it is first listed, and a number that tells it apart
// from the other files of that page.
struct Scale {
    std::int32_t divisor = 1;
    int index = 0;
};
Scale scaleOf(const std::string& name)
{
    // The consumption files have divisors of their own and are looked up before the money files;
    // they get indexes 3 and 4.
    for (int m = 0; m < 2; ++m)
        if (name == consumptionFile(m)) return {consumptionDivisor(m), m + 3};
    // A file listed on several tabs takes its scale from the lowest one, so the same name gives
    // the same values wherever it is drawn.
    for (int tab = 1; tab <= 7; ++tab)
        for (int index = 0; index < itemCount[static_cast<std::size_t>(tab)]; ++index)
            if (item(tab, index).file == name) return {moneyDivisor(selector(tab, index)), index};
    throw std::invalid_argument("not a series file: " + name);
}

// The glyphs of the program's server, kept for the whole run.
Glyphs& glyphs()
{
    // Built on the first call, not at program start, because the server has to be running by then.
    static Glyphs ofTheServer(screen::server());
    return ofTheServer;
}

} // namespace

Values levels(const std::vector<int>& perYear, std::int32_t divisor)
{
    Values values;
    for (int level : perYear) values.push_back(level * divisor);
    return values;
}

Values defaultSeries(const std::string& name)
{
    // Levels of 6 to 27 pixels, a different pattern per item: inside every plot area as
    // recorded, and the yellow trace of the early years reaches the top.
    Scale scale = scaleOf(name);
    std::vector<int> perYear;
    // The remainder adds 0 to 6 to a base of 6 + 2 x index. Index 0 runs 6, 8, 10, 12, 7, 9, 11
    // and repeats; index 3 starts 12, 17, 15.
    for (int i = 0; i < 35; ++i)
        perYear.push_back(6 + 2 * scale.index + (i * (scale.index + 2)) % 7);
    return levels(perYear, scale.divisor);
}

void writeDefaultFiles(screen::Folder& folder)
{
    for (std::string_view name : seriesFiles())
        folder.writeSeries(std::string(name), defaultSeries(std::string(name)));
    for (int year = 1991; year <= 2001; ++year) {
        screen::Records records;
        // The first balance rises from 100000 on day 0 to 136400 on day 364 and the second stays
        // at 50000. Leap years get 365 records too.
        for (int day = 0; day < 365; ++day) records.push_back({100000 + 100 * day, 50000});
        folder.writeYear(year, records);
    }
}

void change(screen::Folder& folder, const std::string& name)
{
    Values values = seriesIn(folder).at(name);
    // Three levels on the scale of defaultSeries, so a value at level 6 moves to level 9. The file
    // must already have been written, since the old values are read back from the folder.
    std::int32_t step = scaleOf(name).divisor * 3;
    for (std::int32_t& value : values) value += step;
    folder.writeSeries(name, values);
}

Contents seriesIn(const screen::Folder& folder)
{
    Contents contents;
    // Files whose names start with sav are no series and are left out; the others are read as 35
    // values, one a year.
    for (const auto& [name, bytes] : folder.written())
        if (!name.starts_with("sav")) contents[name] = screen::valuesOf(bytes, 35);
    return contents;
}

void SeriesTest::SetUp()
{
    writeDefaultFiles(folder());
    start();
}

// The folder is read again on each call, so a page expected after change() has to be asked for
// after it.
Canvas SeriesTest::page(const View& view) { return seriesPage(glyphs(), view, seriesIn(folder())); }

xdrive::Picture SeriesTest::clickTo(int x, int y, const Canvas& expected)
{
    // If the window already shows the expected page the click may alter nothing, and a wait for a
    // change would be in vain.
    const bool change = !differences(expected, grab()).empty();
    return click(x, y, 1, change ? screen::Change::expected : screen::Change::unknown);
}

void SeriesTest::expectEveryTab(const screen::Expected& balances,
                                xdrive::Picture (*seen)(const xdrive::Picture&))
{
    auto asSeen = [seen](const xdrive::Picture& shot) { return seen ? seen(shot) : shot; };
    {
        SCOPED_TRACE("Balances, the first page");
        EXPECT_TRUE(screen::looksLike(display(), asSeen(shot()), balances));
    }
    for (int tab = 1; tab <= 7; ++tab) {
        SCOPED_TRACE(std::string(tabLabel(tab)));
        expectPage(asSeen(drawWindow(tab)), page(View::fresh(tab)));
    }
    SCOPED_TRACE("Balances, after the Analysis page");
    EXPECT_TRUE(screen::looksLike(display(), asSeen(drawWindow(balancesTab)), balances));
}

xdrive::Picture SeriesTest::drawWindow(int tab)
{
    xdrive::Picture shot;
    if (tab == balancesTab) { // that page is not modelled here
        shot = click(tabX(tab), tabY, 1,
                     tab_ != tab ? screen::Change::expected : screen::Change::unknown);
    } else {
        shot = clickTo(tabX(tab), tabY, page(View::fresh(tab)));
    }
    // clickTo does not update this, so only tabs opened through drawWindow are known to the next
    // Balances click.
    tab_ = tab;
    return shot;
}

void expectPage(const xdrive::Picture& shot, const Canvas& expected)
{
    std::string diff = differences(expected, shot);
    EXPECT_TRUE(diff.empty()) << diff;
    for (const xdrive::Text& text : expected.texts()) {
        auto mismatch = xdrive::compareText(screen::server(), shot, text);
        // The message is built only when the check fails, so mismatch is never read through while
        // empty.
        EXPECT_FALSE(mismatch) << "text \"" << printable(text.bytes) << "\" at (" << text.x << ", "
                               << text.baseline << "): " << mismatch->describe();
    }
}

void expectProbes(const xdrive::Picture& shot, const std::vector<Probe>& probes)
{
    for (const Probe& p : probes)
        EXPECT_EQ(shot.at(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
}

void expectAbsent(const xdrive::Picture& shot, const Rect& area,
                  const std::vector<std::uint32_t>& colours, const std::string& what)
{
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x)
            for (std::uint32_t rgb : colours)
                if (shot.at(x, y) == rgb) {
                    // One failure is enough: a filled area would otherwise report each of its
                    // pixels.
                    ADD_FAILURE() << what << " at (" << x << ", " << y << ")";
                    return;
                }
}

} // namespace series
