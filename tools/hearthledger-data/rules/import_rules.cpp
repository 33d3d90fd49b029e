// The rules over all the sources: the series table, then each year's balance table.
#include "rules/import_rules.h"
#include "rules/table_frame.h"

#include "data/catalogue.h"

namespace hl::tool {

void importSources(Sources& sources, Reading& reading, std::vector<OutFile>& out,
                   Problems& problems)
{
    if (sources.series) {
        frameSeries(*sources.series, reading.notes, problems);
        importSeries(*sources.series, reading, out, problems);
    }
    for (int m = 0; m < balanceYears; ++m)
        if (sources.balances[m]) {
            frameBalances(*sources.balances[m], reading.notes, problems);
            importBalances(*sources.balances[m], balanceFirstYear + m, reading, out, problems);
        }
}

} // namespace hl::tool
