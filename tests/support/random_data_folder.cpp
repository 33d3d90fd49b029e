// The files of a random data folder for the soak, written as big-endian 32-bit values.
#include "support/data_folder.h"

#include "data/catalogue.h"
#include "data/reader.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace hl::test {
namespace {

using Rng = std::mt19937_64;

int uniform(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

std::int32_t extreme(Rng& rng)
{
    constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    constexpr std::array<std::int32_t, 14> values{
        lo, lo + 1, hi, hi - 1, -1, 0, 1, 2499, 2500, -2500, -2501, 25000, -25000, 5000000};
    if (uniform(rng, 0, 3) == 0) return static_cast<std::int32_t>(rng());
    return values[static_cast<std::size_t>(uniform(rng, 0, values.size() - 1))];
}

// Amounts of the size the pages are drawn for: up to a few hundred thousand units either way.
std::int32_t ordinary(Rng& rng) { return uniform(rng, -30000000, 60000000); }

void writeRandomBytes(const std::string& name, int count, Rng& rng)
{
    std::vector<std::int32_t> values(static_cast<std::size_t>(count / 4 + 1));
    for (auto& v : values) v = static_cast<std::int32_t>(rng());
    writeValues(name, values);
    std::filesystem::resize_file(name, static_cast<std::uintmax_t>(count));
}

// One file of full length `values` (35 for a series, two per day for a year).
void writeRandomFile(const std::filesystem::path& path, int full, Rng& rng)
{
    const std::string name = path.string();
    std::vector<std::int32_t> values;
    switch (uniform(rng, 0, 7)) {
    case 0:
        return; // missing
    case 1:
        writeValues(name, {});
        return;
    case 2:
        writeRandomBytes(name, uniform(rng, 1, 4 * full - 1), rng);
        return; // short
    case 3:
        std::filesystem::create_directory(path);
        return;
    case 4: // long
        values.resize(static_cast<std::size_t>(full + uniform(rng, 1, 400)));
        for (auto& v : values) v = ordinary(rng);
        break;
    case 5:
    case 6: // extreme
        values.resize(static_cast<std::size_t>(full));
        for (auto& v : values) v = extreme(rng);
        break;
    default:
        values.resize(static_cast<std::size_t>(full));
        for (auto& v : values) v = ordinary(rng);
        break;
    }
    writeValues(name, values);
}

} // namespace

void writeRandomFolder(const std::filesystem::path& folder, Rng& rng)
{
    std::filesystem::create_directory(folder);
    for (std::string_view name : hl::seriesFiles())
        writeRandomFile(folder / name, hl::seriesLength, rng);
    for (int year = 0; year < hl::balanceYears; ++year)
        writeRandomFile(folder / hl::balanceFile(year), 2 * uniform(rng, 365, 366), rng);
}

} // namespace hl::test
