// Loading a panel file that places one lamp N times in one window, as a panel with many
// instances of one gauge does: every instance named (Generator_Light, Generator_Light#2,
// ...), made and put in its window.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "host/core/loader/module_loader.h"
#include "tests/support/test_cockpit.h"

namespace {

std::filesystem::path write_panel(int instances) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orvex_place_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / ("panel_" + std::to_string(instances) + ".cfg");
    std::ofstream out(file, std::ios::binary);
    out << "[Window Titles]\nWindow00=Lamps\n\n[Window00]\nsize_mm=1000,1000\n";
    for (int k = 0; k < instances; ++k) {
        out << "gauge" << k << "=Orvex_Instr!Generator_Light, " << k % 100 * 10 << ", "
            << k / 100 * 10 << "\n";
    }
    return file;
}

void BM_LoadPanelOfOneLamp(benchmark::State& state) {
    const int instances = static_cast<int>(state.range(0));
    const std::filesystem::path panel = write_panel(instances);
    size_t placed = 0;
    for (auto _ : state) {
        orvex::TestCockpit test;
        test.cockpit.load_panel(panel, orvex::default_module_path().parent_path());
        placed = test.cockpit.instances().size();
        benchmark::DoNotOptimize(placed);
    }
    state.counters["instances"] = static_cast<double>(placed);
    std::filesystem::remove_all(panel.parent_path());
}
BENCHMARK(BM_LoadPanelOfOneLamp)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
