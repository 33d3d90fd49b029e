// The names of the sources, from their sheets' names, and the names people write matched to
// them.
#include "table/sources.h"

#include "data/catalogue.h"

#include <algorithm>
#include <vector>

namespace hl::tool {

// Already in the form foldedName gives (lower case, '-' between words, no ".csv"), as the other
// sheet names must be: sourceOfName compares them with folded names as they stand.
std::string seriesSheet() { return "series"; }
std::string balanceSheet(int year) { return "balances-" + std::to_string(year); }
std::string seriesSource() { return seriesSheet() + ".csv"; }
std::string balanceSource(int year) { return balanceSheet(year) + ".csv"; }
std::string keySheet() { return "key"; }

std::string foldedName(std::string_view name)
{
    const std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
    std::string s;
    for (char c : name) {
        const bool cut = c == ' ' || c == '_' || c == '-';
        // Only the first of a run of cuts is written, so "a _b" gives "a-b"; a leading '_' still
        // leaves a '-'.
        if (!cut)
            s += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        else if (s.empty() || s.back() != '-')
            s += '-';
    }
    // Comes after the lower-casing, so ".CSV" goes too; a name that is only ".csv" is kept.
    if (s.size() > 4 && s.ends_with(".csv")) s.resize(s.size() - 4);
    return s;
}

std::optional<int> sourceOfName(std::string_view folded)
{
    if (folded == seriesSheet()) return 0;
    for (int m = 0; m < balanceYears; ++m)
        if (folded == balanceSheet(balanceFirstYear + m)) return 1 + m;
    return {};
}

// The inverse of sourceOfName; the number is not checked, so it must be 0 to balanceYears.
std::string sheetOfSource(int source)
{
    return source == 0 ? seriesSheet() : balanceSheet(balanceFirstYear + source - 1);
}

int editDistance(std::string_view a, std::string_view b)
{
    // One row of the edit table is kept: before pass i, row[j] is the distance from the first i -
    // 1 letters of a to the first j of b.
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, as the next column needs it as its diagonal.
            const int above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

namespace {

// The last run of digits in the name, empty when it has none.
std::string_view lastDigits(std::string_view name)
{
    const std::size_t end = name.find_last_of("0123456789");
    if (end == std::string_view::npos) return {};
    std::size_t start = end;
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    return name.substr(start, end - start + 1);
}

} // namespace

std::optional<int> closestSource(std::string_view folded)
{
    // bestDistance starts one past this, so a distance of 2 is still taken and 3 is not.
    constexpr int near = 2;
    if (folded.size() > 64) return {}; // no source name comes within two letters of it
    const std::string_view digits = lastDigits(folded);
    std::optional<int> best;
    int bestDistance = near + 1;
    for (int source = 0; source <= balanceYears; ++source) {
        const std::string sheet = sheetOfSource(source);
        if (source > 0) {
            const std::string year = std::to_string(balanceFirstYear + source - 1);
            // Without this "balances-1990", one letter from "balances-1991", would be taken for
            // that year.
            if (digits != year && digits != std::string_view(year).substr(2)) continue;
        }
        // Lets words in front pass: "house-balancs-1991" is 7 from "balances-1991", but its last
        // 13 letters, "-balancs-1991", are 2 away.
        const std::string_view tail =
            folded.substr(folded.size() > sheet.size() ? folded.size() - sheet.size() : 0);
        const int d = folded.find(sheet) != std::string_view::npos
                          ? 0
                          : std::min(editDistance(folded, sheet), editDistance(tail, sheet));
        // On a tie the earlier source stays, the series first of all.
        if (d < bestDistance) {
            best = source;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace hl::tool
