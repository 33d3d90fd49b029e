// View names and click points. Items are named after the catalogue, so the names follow the
// menus the viewer draws.
#include "views.h"

#include "data/catalogue.h"

#include <array>
#include <cctype>
#include <stdexcept>
#include <vector>

namespace hl::shots {
namespace {

constexpr std::array<std::string_view, pageCount> pages{
    "balances", "income", "taxation", "house", "utilities", "car", "summary", "analysis"};
constexpr std::array<std::string_view, modeCount> modes{"recorded", "corrected", "both"};

[[noreturn]] void refuse(const std::string& what) { throw std::invalid_argument(what); }

bool isNumber(std::string_view s)
{
    if (s.empty() || s.size() > 4) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Lower-case letters and digits only: "Husband's income" and "husbands-income" compare equal.
std::string folded(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A name fit for a file: lower case, runs of other characters as one '-', apostrophes dropped.
std::string slug(std::string_view s)
{
    std::string out;
    bool gap = false;
    for (char c : s) {
        if (c == '\'') continue;
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            gap = !out.empty();
            continue;
        }
        if (gap) out += '-';
        gap = false;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::vector<std::string_view> fields(std::string_view text)
{
    std::vector<std::string_view> out;
    for (;;) {
        std::size_t colon = text.find(':');
        out.push_back(text.substr(0, colon));
        if (colon == std::string_view::npos) return out;
        text.remove_prefix(colon + 1);
    }
}

int tabOf(std::string_view name)
{
    if (isNumber(name) && std::stoi(std::string(name)) < pageCount)
        return std::stoi(std::string(name));
    for (int t = 0; t < pageCount; ++t)
        if (folded(name) == pages[t]) return t;
    refuse("no page \"" + std::string(name) +
           "\" (balances, income, taxation, house, "
           "utilities, car, summary, analysis, or 0 to 7)");
}

std::string fileStem(std::string_view file) { return std::string(file.substr(0, file.find('.'))); }

int itemOf(int tab, std::string_view name)
{
    const int count = itemCount(tab);
    if (isNumber(name) && std::stoi(std::string(name)) < count) return std::stoi(std::string(name));
    for (int i = 0; i < count; ++i) {
        const bool byFile = tab != 0 && folded(name) == folded(fileStem(seriesFile(tab, i)));
        if (folded(name) == folded(itemLabel(tab, i)) || byFile) return i;
    }
    std::string known;
    for (int i = 0; i < count; ++i) known += (i ? ", " : "") + slug(itemLabel(tab, i));
    refuse("no item \"" + std::string(name) + "\" on the " + std::string(pages[tab]) + " page (" +
           known + ", or 0 to " + std::to_string(count - 1) + ")");
}

int modeOf(int tab, std::string_view name)
{
    const int offered = tab == 0 ? 2 : modeCount; // Balances has no view of both
    for (int m = 0; m < offered; ++m)
        if (folded(name) == modes[m] || name == std::to_string(m)) return m;
    refuse("no view \"" + std::string(name) + "\" on the " + std::string(pages[tab]) + " page (" +
           (tab == 0 ? "recorded or corrected, 0 or 1" : "recorded, corrected or both, 0 to 2") +
           ")");
}

} // namespace

View parseView(std::string_view text)
{
    const std::vector<std::string_view> f = fields(text);
    if (f.size() < 2 || f.size() > 3)
        refuse("a view is TAB:ITEM or TAB:ITEM:MODE, not \"" + std::string(text) + "\"");
    View view;
    view.tab = tabOf(f[0]);
    view.item = itemOf(view.tab, f[1]);
    view.mode = f.size() == 3 ? modeOf(view.tab, f[2]) : 1;
    return view;
}

std::string_view pageName(int tab) { return pages[tab]; }

std::string pageFile(int tab) { return std::string(pages[tab]) + ".png"; }

std::string viewFile(const View& view)
{
    return std::string(pages[view.tab]) + "-" + slug(itemLabel(view.tab, view.item)) + "-" +
           std::string(modes[view.mode]) + ".png";
}

// Tab button i covers x 34 + 73i to 94 + 73i, rows 17 to 37; its leftmost column does not
// switch, so aim at its middle.
Point tabButton(int tab) { return {64 + 73 * tab, 27}; }

// Item k takes rows 76 + 18k to 93 + 18k. The menu zone spans x 335 to 499 on every page, and
// on each page reaches below the middle row of its last item.
Point menuItem(int item) { return {400, 84 + 18 * item}; }

// Option i takes rows from 303 + 18i (series pages) or 386 + 18i (Balances), 19 rows each with
// one row shared by neighbours, but only rows 310 to 355 or 392 to 420 reach the options: aim
// inside both, away from the shared rows.
Point viewOption(int tab, int mode) { return {100, (tab == 0 ? 395 : 312) + 18 * mode}; }

} // namespace hl::shots
