// The rules over all the sources: the series table, then each year's balance table.
#include "rules/import_rules.h"

#include "data/catalogue.h"

namespace hl::tool {

void importSources(const Sources& sources, Reading& reading, std::vector<OutFile>& out,
                   Problems& problems)
{
    if (sources.series) importSeries(*sources.series, reading, out, problems);
    for (int m = 0; m < balanceYears; ++m)
        if (sources.balances[m])
            importBalances(*sources.balances[m], balanceFirstYear + m, reading, out, problems);
}

} // namespace hl::tool
