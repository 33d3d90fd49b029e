// The viewer's side of the accessible tree: the module found and loaded with dlopen, and the
// scene it shows made from the view, in fixed buffers, every text in UTF-8. The figures come
// from the pages' own (data/page_figures.h), as the copy's do.
#include "access/access.h"

#include "access/module.h"
#include "balances/frame.h"
#include "data/catalogue.h"
#include "data/figures_table.h"
#include "data/page_figures.h"
#include "view/link.h"
#include "view/pickers.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string_view>

namespace hl::access {
namespace {

const HlAccessModule* module = nullptr;

// A text of the window in UTF-8: the built-in texts are ISO 8859-1, as the font draws them.
template <std::size_t N> struct Utf8 {
    std::array<char, N> bytes{};

    const char* set(std::string_view latin1, std::string_view more = {})
    {
        std::size_t n = 0;
        for (std::string_view part : {latin1, more})
            for (const char c : part) {
                const auto b = static_cast<unsigned char>(c);
                if (n + 3 > N) break;
                if (b < 0x80) {
                    bytes[n++] = c;
                } else {
                    bytes[n++] = static_cast<char>(0xC0 | (b >> 6));
                    bytes[n++] = static_cast<char>(0x80 | (b & 0x3F));
                }
            }
        bytes[n] = '\0';
        return bytes.data();
    }
};

HlAccessScene scene{};
std::array<Utf8<64>, hlAccessItems> itemTexts;
std::array<Utf8<96>, hlAccessOptions> optionTexts;
std::array<Utf8<64>, hlAccessStatistics> statisticTexts;
Utf8<160> linkText;
Utf8<160> chartName;
PageFigures figures;
std::array<char, tableCapacity + 1> table;
int focus = hlFocusTab;

std::array<char, 640> title{}; // the longest title the follow-up sets, whole
View last;

void copyTitle(std::string_view t)
{
    std::size_t n = t.size() < title.size() - 1 ? t.size() : title.size() - 1;
    // A title cut short ends before the character cut.
    if (n < t.size())
        while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
    std::memcpy(title.data(), t.data(), n);
    title[n] = '\0';
}

void fillScene(const View& v)
{
    static std::array<Utf8<32>, hlAccessTabs> tabTexts;
    scene.title = title.data();
    for (int i = 0; i < tabCount; ++i) scene.tabs[i] = tabTexts[i].set(tabName(i));
    scene.currentTab = v.tab;
    scene.menuName = v.tab == 0 ? "Year" : "Series";
    scene.itemCount = std::min(itemCount(v.tab), static_cast<int>(hlAccessItems));
    for (int k = 0; k < scene.itemCount; ++k)
        scene.items[k] = itemTexts[k].set(itemLabel(v.tab, k));
    scene.chosenItem = v.item;
    scene.optionCount = optionCount(v.tab);
    for (int i = 0; i < scene.optionCount; ++i)
        scene.options[i] = optionTexts[i].set(optionText(i));
    scene.checkedOptions = 1u << v.mode;
    scene.linkText = linkText.set(bookBase, chapterOf(v.tab));
    scene.linkAddress = scene.linkText;

    readPageFigures(v.tab, v.item, v.mode, figures);
    const std::size_t length =
        writeFiguresTable(figures, TableForm::text, {table.data(), tableCapacity});
    table[length < tableCapacity ? length : tableCapacity] = '\0';
    const std::string_view whole(table.data());
    scene.chartName = chartName.set(whole.substr(0, whole.find('\n')));
    scene.chartDescription = table.data();

    const BalanceFigures& b = figures.balances;
    scene.statisticCount = v.tab == 0 ? hlAccessStatistics : 0;
    const std::int64_t values[] = {b.maximum, b.minimum, b.average, b.swing};
    for (int k = 0; k < scene.statisticCount; ++k) {
        std::array<char, 24> figure{};
        const int n = b.days > 0 ? statisticText(values[k], figure) : 0;
        // The texts are UTF-8 already, but hold no byte above 0x7F: the figure's digits.
        scene.statistics[k] = statisticTexts[k].set(statisticLabel(k), b.days > 0 ? " " : "");
        const std::size_t at = std::strlen(scene.statistics[k]);
        std::memcpy(statisticTexts[k].bytes.data() + at, figure.data(),
                    static_cast<std::size_t>(n));
        statisticTexts[k].bytes[at + static_cast<std::size_t>(n)] = '\0';
    }
}

// The module beside the viewer in the build; installed, in the library folder that lies where
// the programs' folder does (../lib/hearthledger from bin, whatever the prefix).
void* openModule()
{
    static char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return nullptr;
    path[n] = '\0';
    char* slash = std::strrchr(path, '/');
    if (!slash) return nullptr;
    for (std::string_view name :
         {std::string_view("/hearthledger-access.so"), std::string_view("/" HL_ACCESS_INSTALLED)}) {
        if (static_cast<std::size_t>(slash - path) + name.size() >= sizeof path) continue;
        std::memcpy(slash, name.data(), name.size());
        slash[name.size()] = '\0';
        if (::access(path, R_OK) == 0)
            if (void* handle = ::dlopen(path, RTLD_NOW | RTLD_LOCAL)) return handle;
    }
    return nullptr;
}

} // namespace

bool start(const View& v, RequestHandler handler, std::string_view windowTitle)
{
    if (!HL_ACCESSIBILITY) return false;
    void* handle = openModule();
    if (!handle) return false;
    using Entry = const HlAccessModule* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, HL_ACCESS_ENTRY));
    const HlAccessModule* loaded = entry ? entry() : nullptr;
    copyTitle(windowTitle);
    last = v;
    fillScene(v);
    if (!loaded || !loaded->start(&scene, handler)) return false;
    module = loaded;
    return true;
}

void show(const View& v, bool redrawn)
{
    if (!module || (!redrawn && v == last)) return;
    // A page drawn from scratch chooses its defaults, not the household: the attention moves
    // only with the tab then.
    if (v.tab != last.tab)
        focus = hlFocusTab;
    else if (!redrawn && v.item != last.item)
        focus = hlFocusItem;
    else if (!redrawn && v.mode != last.mode)
        focus = hlFocusOption;
    last = v;
    fillScene(v);
    module->show(&scene, focus);
}

std::size_t pollDescriptors(std::span<pollfd> room, std::int64_t& waitNs)
{
    if (!module) return 0;
    int timeoutMs = -1;
    const int n = module->prepare(room.data(), static_cast<int>(room.size()), &timeoutMs);
    if (timeoutMs >= 0 && std::int64_t{timeoutMs} * 1'000'000 < waitNs)
        waitNs = std::int64_t{timeoutMs} * 1'000'000;
    return static_cast<std::size_t>(n);
}

void dispatch(std::span<pollfd> added)
{
    if (module) module->dispatch(added.data(), static_cast<int>(added.size()));
}

void titled(std::string_view t)
{
    if (!module) return;
    copyTitle(t);
    module->show(&scene, focus);
}

void stop()
{
    if (module) module->stop();
    module = nullptr;
}

} // namespace hl::access
