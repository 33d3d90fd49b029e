// The names of the sources, from their sheets' names.
#include "table/sources.h"

namespace hl::tool {

std::string seriesSheet() { return "series"; }
std::string balanceSheet(int year) { return "balances-" + std::to_string(year); }
std::string seriesSource() { return seriesSheet() + ".csv"; }
std::string balanceSource(int year) { return balanceSheet(year) + ".csv"; }

} // namespace hl::tool
