// The cost of one plot redraw: reading its data file and working out every segment; and of
// reading one file alone.
#include "balances/plot.h"
#include "data/reader.h"
#include "series/plot.h"
#include "support/data_files.h"
#include "support/scratch.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// The files of one year and two series, in a data folder that is the working directory.
struct Folder {
    Folder()
    {
        std::vector<std::int32_t> year;
        for (int d = 0; d < 365; ++d) {
            year.push_back(200000 + d * 300);
            year.push_back(150000 - d * 200);
        }
        hl::test::writeValues("sav1991.dat", year);
        std::vector<std::int32_t> series(35);
        for (int i = 0; i < 35; ++i) series[i] = 100000 + i * 5000;
        hl::test::writeValues("utelec.dat", series);
        hl::test::writeValues("elekwh.dat", series);
    }
    hl::test::WorkingFolder working{"hl-bench"};
};

// Makes the folder on first use; every benchmark reads from it.
void inDataFolder() { static const Folder folder; }

void BalancesPlot(benchmark::State& state)
{
    inDataFolder();
    const hl::View balances{.tab = 0, .item = 0, .mode = 1};
    for (auto _ : state) hl::drawBalancePlot(balances);
}
BENCHMARK(BalancesPlot);

// Reading alone: the open, read and close of one 140-byte series file and its decoding.
void ReadSeriesFile(benchmark::State& state)
{
    inDataFolder();
    for (auto _ : state) benchmark::DoNotOptimize(hl::getSeries("utelec.dat"));
}
BENCHMARK(ReadSeriesFile);

void UtilitiesPlotBothViews(benchmark::State& state)
{
    inDataFolder();
    const hl::View utilities{.tab = 4, .item = 0, .mode = 2};
    for (auto _ : state) hl::drawSeriesPlot(utilities);
}
BENCHMARK(UtilitiesPlotBothViews);

} // namespace

BENCHMARK_MAIN();
