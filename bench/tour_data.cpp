// The tour's data files: a household whose figures move from year to year and from day to day,
// inside the scales.
#include "tour_data.h"

#include "data/catalogue.h"
#include "data/reader.h"
#include "data/scales.h"
#include "data/writer.h"

#include <fstream>
#include <string>

namespace bench {
namespace {

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

} // namespace

void writeHousehold(const std::filesystem::path& dir)
{
    int n = 0;
    for (std::string_view name : hl::seriesFiles()) {
        std::string bytes;
        for (int i = 0; i < hl::seriesLength; ++i)
            hl::putInt(bytes, 200000 + 4000 * i + 9000 * (n % 7) - 30000 * (i % 3));
        writeFile(dir / name, bytes);
        ++n;
    }
    for (int m = 0; m < hl::balanceYears; ++m) {
        std::string bytes;
        for (int d = 0; d < hl::balanceDays(m); ++d) {
            hl::putInt(bytes, 150000 + 700 * (d % 60) + 20000 * m);
            hl::putInt(bytes, 90000 - 250 * d + 5000 * (d % 11));
        }
        writeFile(dir / hl::balanceFile(m), bytes);
    }
}

} // namespace bench
