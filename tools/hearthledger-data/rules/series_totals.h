// The series that are sums of others: the pages' totals, the summary's running differences
// and the analysis' surplus incomes, each as the signed items it is made of. A new workbook
// writes them as formulas; import knows a total left empty by its items.
#pragma once

#include <span>
#include <string_view>

namespace hl::tool {

struct Term {
    std::string_view code; // a series column, "inc_me"
    int sign;              // +1 added, -1 taken away
};

struct SeriesTotal {
    std::string_view code;       // "inctot"
    std::span<const Term> items; // in the order the formula names them
};

// Every total, each after the totals it is made of.
[[nodiscard]] std::span<const SeriesTotal> seriesTotals();

} // namespace hl::tool
