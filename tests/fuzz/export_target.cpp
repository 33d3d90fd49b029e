// Fuzz target: the data tool's export of arbitrary data files (tool_inputs.h). Export must
// take any folder of them, and import of what it wrote must give back exactly what the viewer
// reads of each file: the first 35 whole values of a series file, the whole records of a
// balance file up to the days of its year. Each input goes through a folder of CSV and
// through one workbook, ODS for an input of even length and XLSX for an odd one.
#include "breach.h"
#include "round_trip.h"
#include "scratch.h"
#include "tool_inputs.h"

#include "data/catalogue.h"
#include "data/reader.h"
#include "data/scales.h"

#include <algorithm>
#include <cstdio>

namespace {

// The bytes of a data file that the viewer reads.
hl::fuzz::Files viewerRead(const hl::fuzz::Files& files)
{
    hl::fuzz::Files read;
    for (const auto& [name, bytes] : files) {
        std::size_t whole = std::min<std::size_t>(bytes.size() / 4, hl::seriesLength) * 4;
        for (int m = 0; m < hl::balanceYears; ++m)
            if (name == hl::balanceFile(m))
                whole = std::min<std::size_t>(bytes.size() / 8, hl::balanceDays(m)) * 8;
        read[name] = bytes.substr(0, whole);
    }
    return read;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The export command says on standard output what it wrote; the fuzzer's report is enough.
    if (!std::freopen("/dev/null", "w", stdout)) hl::fuzz::breach("cannot silence stdout");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const hl::fuzz::Files files = hl::fuzz::readDataFiles({data, size});
    if (files.empty()) return 0;
    using hl::fuzz::Form;
    const hl::fuzz::Files want = viewerRead(files);
    hl::fuzz::expectSame(want, hl::fuzz::exportThenImport(files), "import of the CSV export");
    const bool ods = size % 2 == 0;
    hl::fuzz::expectSame(want, hl::fuzz::exportThenImport(files, ods ? Form::ods : Form::xlsx),
                         ods ? "import of the ODS export" : "import of the XLSX export");
    return 0;
}
