// The cost of one plot redraw: reading its data file and working out every segment; and of
// reading one file alone.
#include "balances/plot.h"
#include "data/reader.h"
#include "series/plot.h"
#include "view/state.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

void writeInts(const char* name, const std::vector<std::int32_t>& values)
{
    std::FILE* f = std::fopen(name, "wb");
    for (std::int32_t v : values)
        for (int shift = 24; shift >= 0; shift -= 8)
            std::fputc(static_cast<int>((static_cast<std::uint32_t>(v) >> shift) & 0xFF), f);
    std::fclose(f);
}

struct Folder {
    Folder()
    {
        std::filesystem::path dir = std::filesystem::temp_directory_path() / "hl-bench";
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        std::vector<std::int32_t> year;
        for (int d = 0; d < 365; ++d) {
            year.push_back(200000 + d * 300);
            year.push_back(150000 - d * 200);
        }
        writeInts("sav1991.dat", year);
        std::vector<std::int32_t> series(35);
        for (int i = 0; i < 35; ++i) series[i] = 100000 + i * 5000;
        writeInts("utelec.dat", series);
        writeInts("elekwh.dat", series);
    }
};

void BalancesPlot(benchmark::State& state)
{
    static Folder folder;
    hl::currentTab = 0;
    hl::menuItem = 0;
    hl::viewMode = 1;
    for (auto _ : state) hl::drawBalancePlot();
}
BENCHMARK(BalancesPlot);

// Reading alone: the open, read and close of one 140-byte series file and its decoding.
void ReadSeriesFile(benchmark::State& state)
{
    static Folder folder;
    for (auto _ : state) benchmark::DoNotOptimize(hl::getSeries("utelec.dat"));
}
BENCHMARK(ReadSeriesFile);

void UtilitiesPlotBothViews(benchmark::State& state)
{
    static Folder folder;
    hl::currentTab = 4;
    hl::menuItem = 0;
    hl::viewMode = 2;
    for (auto _ : state) hl::drawSeriesPlot();
}
BENCHMARK(UtilitiesPlotBothViews);

} // namespace

BENCHMARK_MAIN();
