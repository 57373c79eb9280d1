// Drawing: the default panel once at scale 1, and one 300x300 gauge.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "host/draw/snapshot.h"
#include "host/panel/panel_runtime.h"

namespace {

const std::filesystem::path host_dir =
    std::filesystem::path(ORVEX_MODULE_PATH).parent_path();

void set_flight(orvex::PanelRuntime& panel) {
    panel.sim().set_module_var(61, 320);
    panel.sim().set_module_var(64, 18842);
    panel.sim().set_module_var(348, 11200);
    panel.update(1, 18);
}

void BM_RenderDefaultPanel(benchmark::State& state) {
    orvex::PanelRuntime panel(std::filesystem::path(ORVEX_SOURCE_DIR) / "panels/default/panel.cfg",
                              host_dir);
    set_flight(panel);
    orvex::PanelPainter painter;
    for (auto _ : state) {
        for (orvex::RunningWindow& window : panel.windows()) {
            benchmark::DoNotOptimize(painter.draw_window(window, 1.0, {}));
        }
    }
}
BENCHMARK(BM_RenderDefaultPanel)->Unit(benchmark::kMillisecond);

// One dial at its bitmaps' own size (100 mm drawn at 3 pixels per millimetre).
void BM_RenderOneGauge300(benchmark::State& state) {
    orvex::PanelRuntime panel(
        std::filesystem::path(ORVEX_SOURCE_DIR) / "tests/pictures/speed_instruments.cfg", host_dir);
    set_flight(panel);
    orvex::RunningWindow& window = panel.windows().at(0);
    window.gauges.resize(1);
    window.design_width = 100;
    window.design_height = 100;
    orvex::PanelPainter painter;
    for (auto _ : state) benchmark::DoNotOptimize(painter.draw_window(window, 3.0, {}));
}
BENCHMARK(BM_RenderOneGauge300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
