// The rules over all the sources: the series table, then each year's balance table.
#include "rules/import_rules.h"
#include "rules/table_frame.h"

#include "data/catalogue.h"

namespace hl::tool {

void importSources(Sources& sources, Reading& reading, std::vector<OutFile>& out,
                   Problems& problems)
{
    if (sources.series) {
        SourceProblems of(problems, sources.series->file);
        frameSeries(*sources.series, problems);
        importSeries(*sources.series, reading, out, problems);
    }
    for (int m = 0; m < balanceYears; ++m)
        if (sources.balances[m]) {
            SourceProblems of(problems, sources.balances[m]->file);
            frameBalances(*sources.balances[m], problems);
            importBalances(*sources.balances[m], balanceFirstYear + m, reading, out, problems);
        }
}

} // namespace hl::tool
