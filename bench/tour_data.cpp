// The tour's data files: a household whose figures move from year to year and from day to day,
// inside the scales.
#include "tour_data.h"

#include "data/catalogue.h"
#include "data/reader.h"
#include "data/scales.h"
#include "support/data_files.h"
#include "support/files.h"

namespace bench {

void writeHousehold(const std::filesystem::path& dir)
{
    int n = 0;
    for (std::string_view name : hl::seriesFiles()) {
        hl::test::Values values;
        for (int i = 0; i < hl::seriesLength; ++i)
            values.push_back(200000 + 4000 * i + 9000 * (n % 7) - 30000 * (i % 3));
        hl::test::writeValues(dir / name, values);
        ++n;
    }
    for (int m = 0; m < hl::balanceYears; ++m) {
        hl::test::Records records;
        for (int d = 0; d < hl::balanceDays(m); ++d)
            records.push_back(
                {150000 + 700 * (d % 60) + 20000 * m, 90000 - 250 * d + 5000 * (d % 11)});
        hl::test::writeFile(dir / hl::balanceFile(m), hl::test::recordBytes(records));
    }
}

} // namespace bench
