// The rules over all the sources: the series table, then each year's balance table.
#include "rules/import_rules.h"
#include "rules/table_frame.h"

#include "data/catalogue.h"

namespace hl::tool {

void frameSource(Table& table, int source, Problems& problems)
{
    SourceProblems of(problems, table.file);
    if (source == 0)
        frameSeries(table, problems);
    else
        frameBalances(table, problems);
}

// A source that is absent is skipped without a problem, and errors in one table do not stop the
// next from being read.
void importSources(Sources& sources, Reading& reading, std::vector<OutFile>& out,
                   Problems& problems)
{
    if (sources.series) {
        // Framing works on the table in place and must come first: importSeries looks for its
        // header in row 0 only.
        frameSource(*sources.series, 0, problems);
        importSeries(*sources.series, reading, out, problems);
    }
    for (int m = 0; m < balanceYears; ++m)
        if (sources.balances[m]) {
            // With m = 3 this is source 4, the balances of 1994.
            frameSource(*sources.balances[m], 1 + m, problems);
            importBalances(*sources.balances[m], balanceFirstYear + m, reading, out, problems);
        }
}

} // namespace hl::tool
