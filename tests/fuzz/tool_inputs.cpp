// The data tool targets' input layouts, both ways.
#include "tool_inputs.h"

#include "data/catalogue.h"
#include "table/sources.h"

#include <algorithm>
#include <vector>

namespace hl::fuzz {
namespace {

// Kind 0 is series.csv and the kinds after it are the balances sources. readSource divides by this
// number what sourceInput multiplied by it, so both must use the same one.
constexpr int sourceKinds = 1 + balanceYears;

std::vector<std::string> dataFileNames()
{
    std::vector<std::string> names(seriesFiles().begin(), seriesFiles().end());
    for (int m = 0; m < balanceYears; ++m) names.emplace_back(balanceFile(m));
    return names;
}

// Built on the first call and then shared. dataFilesInput relies on getting the same vector each
// time, as it compares and subtracts iterators taken from separate calls.
const std::vector<std::string>& names()
{
    static const std::vector<std::string> all = dataFileNames();
    return all;
}

} // namespace

Source readSource(std::span<const std::uint8_t> input)
{
    Source s{tool::seriesSource(), 0, {}, tool::DateOrder::fromFile};
    if (input.empty()) return s;
    // A first byte of 27 gives 27 / 12 % 3 = 2, M/D/Y, and 27 % 12 = 3, the balances source of
    // 1991 + 3 - 1 = 1993.
    s.dates = static_cast<tool::DateOrder>(input[0] / sourceKinds % 3);
    if (const int kind = input[0] % sourceKinds; kind > 0) {
        s.year = balanceFirstYear + kind - 1;
        s.name = tool::balanceSource(s.year);
    }
    s.text.assign(input.begin() + 1, input.end());
    return s;
}

std::string sourceInput(const Source& source)
{
    const int kind = source.year ? source.year - balanceFirstYear + 1 : 0;
    return static_cast<char>(kind + sourceKinds * static_cast<int>(source.dates)) + source.text;
}

Files readDataFiles(std::span<const std::uint8_t> input)
{
    Files files;
    while (input.size() >= 3) {
        const std::string& name = names()[input[0] % names().size()];
        // The loop condition keeps size() - 3 from wrapping. Length bytes 1 and 4 ask for 260
        // bytes; if only 10 follow, the file gets those 10.
        const std::size_t n = std::min<std::size_t>(input[1] << 8 | input[2], input.size() - 3);
        // A name that comes up twice keeps only its last bytes.
        files[name].assign(input.begin() + 3, input.begin() + 3 + static_cast<std::ptrdiff_t>(n));
        input = input.subspan(3 + n);
    }
    return files;
}

std::string dataFilesInput(const Files& files)
{
    std::string input;
    for (const auto& [name, bytes] : files) {
        auto at = std::find(names().begin(), names().end(), name);
        if (at == names().end()) continue;
        // Cut to the longest length that two bytes can state.
        const std::string b = bytes.substr(0, 0xFFFF);
        input += static_cast<char>(at - names().begin());
        input += static_cast<char>(b.size() >> 8);
        input += static_cast<char>(b.size() & 0xFF);
        input += b;
    }
    return input;
}

} // namespace hl::fuzz
