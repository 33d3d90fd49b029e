// The viewer target's input layout, both ways.
#include "viewer_input.h"

#include "data/catalogue.h"

#include <algorithm>

namespace hl::fuzz {

PageFiles readPageFiles(std::span<const std::uint8_t> input)
{
    PageFiles page;
    if (input.empty()) return page;
    page.tab = input[0] % tabCount;
    input = input.subspan(1);
    if (page.tab == 0) {
        if (input.empty()) return page;
        const char* name = balanceFile(input[0] % balanceYears);
        input = input.subspan(1);
        page.files[name].assign(input.begin(), input.end());
        return page;
    }
    for (const SeriesEntry& entry : seriesList(page.tab)) {
        // Stopping here leaves the remaining files missing, which differs from a length byte of 0:
        // that one makes a file that exists and is empty.
        if (input.empty()) break;
        // The length byte itself is not counted, and the check above keeps size() - 1 from
        // wrapping. A length of 200 with 50 bytes left gives 50.
        const std::size_t n = std::min<std::size_t>(input[0], input.size() - 1);
        std::string& bytes = page.files[std::string(entry.file)];
        bytes.assign(input.begin() + 1, input.begin() + 1 + static_cast<std::ptrdiff_t>(n));
        input = input.subspan(1 + n);
    }
    return page;
}

// The year is an index from 0, as readPageFiles takes it, not a calendar year.
std::string pageInput(int tab, int year, const Files& files)
{
    std::string input(1, static_cast<char>(tab));
    if (tab == 0) {
        input += static_cast<char>(year);
        auto it = files.find(balanceFile(year));
        return it == files.end() ? input : input + it->second;
    }
    std::string pending; // files left out, written empty if a later one is present
    for (const SeriesEntry& entry : seriesList(tab)) {
        auto it = files.find(std::string(entry.file));
        if (it == files.end()) {
            // A zero length byte holds the place of the absent file. With only the first and third
            // files present, one zero goes out before the third; zeros still pending at the end
            // are dropped, so those files stay missing.
            pending += '\0';
            continue;
        }
        const std::string bytes = it->second.substr(0, 255);
        input += pending + static_cast<char>(bytes.size()) + bytes;
        pending.clear();
    }
    return input;
}

} // namespace hl::fuzz
